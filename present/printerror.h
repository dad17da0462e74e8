#pragma once
// handle_printer_error: tells the user that a send to the printer failed. On the
// screen it shows the status's message in the message box over the middle
// of whatever is up, empties the keyboard buffer, waits for a key and puts
// the screen back exactly as it was. Under switch P there is no screen: it
// writes "Printer error." on the console, sounds the bell and tells the
// caller to end the program.

#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"
#include "present/records.h"
#include "screen/screen.h"
#include "screen/text_console.h"

namespace varnel {

enum class PrinterErrorAction { kGoOn, kEndProgram };

// The message of a status: the table's bits tested in order, the last set
// bit deciding; "" when none of them is set.
std::string_view printer_error_message(std::uint16_t status);
// 1Eh (yellow on blue) on a colour adapter, 0Fh (white on black) otherwise.
std::uint8_t printer_error_colour(bool colour_display);
// The column of row 15 where a message of this length starts.
int printer_error_column(std::string_view message);


PrinterErrorAction handle_printer_error(std::uint16_t status, const OutputState& output,
                                        Screen& screen, Keyboard& keyboard, TextConsole& console);

// How senders of printer output report a failed send; the printouts take
// it so that they run in tests without a screen.
class PrinterErrorReport {
 public:
  virtual ~PrinterErrorReport() = default;
  virtual PrinterErrorAction report(std::uint16_t status) = 0;
};

// The report of the running program: handle_printer_error on its screen.
class PrinterErrorBox final : public PrinterErrorReport {
 public:
  PrinterErrorBox(const OutputState& output, Screen& screen, Keyboard& keyboard,
                  TextConsole& console)
      : output_(output), screen_(screen), keyboard_(keyboard), console_(console) {}
  PrinterErrorAction report(std::uint16_t status) override {
    return handle_printer_error(status, output_, screen_, keyboard_, console_);
  }

 private:
  const OutputState& output_;
  Screen& screen_;
  Keyboard& keyboard_;
  TextConsole& console_;
};

}  // namespace varnel
