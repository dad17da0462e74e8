#include "present/printerror.h"

#include <vector>

#include "screen/images.h"

namespace varnel {
namespace {

struct StatusMessage {
  std::uint16_t bit;
  std::string_view text;
};

// Tested in this order; a later set bit replaces an earlier one.
constexpr StatusMessage kMessages[] = {
    {0x80, "Printer is busy"}, {0x40, "Printer does not acknowledge"},
    {0x20, "Out of paper"},    {0x10, "Printer does not acknowledge"},
    {0x08, "I/O error"},       {0x01, "Time out"},
};

// The message box's cells: rows 13-19, columns 22-60.
constexpr int kBoxTop = 13, kBoxLeft = 22, kBoxBottom = 19, kBoxRight = 60;
constexpr int kMessageRow = 15;
constexpr int kBoxCentre = 40;
constexpr int kSavedWords = 2000;

}  // namespace

std::string_view printer_error_message(std::uint16_t status) {
  std::string_view message;
  for (const StatusMessage& entry : kMessages) {
    if (status & entry.bit) message = entry.text;
  }
  return message;
}

std::uint8_t printer_error_colour(bool colour_display) { return colour_display ? 0x1E : 0x0F; }

int printer_error_column(std::string_view message) {
  return kBoxCentre - static_cast<int>(message.size() / 2);
}

PrinterErrorAction handle_printer_error(std::uint16_t status, const OutputState& output,
                                        Screen& screen, Keyboard& keyboard, TextConsole& console) {
  if (output.printer_only) {
    console.println("Printer error.");
    console.bell();
    return PrinterErrorAction::kEndProgram;
  }
  const std::uint8_t colour = printer_error_colour(output.colour_display);
  const std::string_view message = printer_error_message(status);

  std::vector<std::uint16_t> saved(kSavedWords);
  screen.save_rectangle(VideoMemory::kColumns, kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, saved);
  draw_message_box(screen);
  screen.write_text(message, 0, kMessageRow, printer_error_column(message), colour);
  // Only a key pressed once the box is up dismisses it: one typed just
  // before must not take it away unseen. The keys typed so far go before the
  // bell, so that a key answering the bell is the one that is read.
  keyboard.clear_typeahead();
  console.bell();
  float no_time_limit = 0;
  keyboard.wait_for_key_or_seconds(no_time_limit);
  screen.restore_rectangle(VideoMemory::kColumns, kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, saved);
  return PrinterErrorAction::kGoOn;
}

}  // namespace varnel
