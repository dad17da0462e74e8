#pragma once
// The screen run of the program: start-up, the title sequence, the run loop
// over the dates the user asks for, what comes after a run, and the end.

#include <cstdint>
#include <functional>
#include <string>

#include "astro/calendar.h"
#include "driver/run_state.h"
#include "driver/screen_context.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "present/printerror.h"
#include "present/printout.h"
#include "present/results.h"
#include "screen/formedit.h"
#include "screen/pickbox.h"
#include "screen/screen.h"
#include "screen/text_console.h"

namespace varnel {

// What the program runs on. present shows the screen at once (the dissolve
// paces itself by it); sleep waits in real time; today gives the clock's
// date.
struct ProgramIO {
  Screen& screen;
  TextConsole& console;
  Keyboard& keyboard;
  PrinterPort& printer;
  std::function<void()> present = [] {};
  std::function<void(double)> sleep = [](double) {};
  std::function<astro::CalendarDate()> today;
};

class Program {
 public:
  // run and site come loaded: the configuration read (or found missing,
  // need_setup set) and the command line's switches applied.
  Program(ProgramIO io, const RunOptions& options, RunState& run, SiteConfig& site);

  // Start-up (adapter, colours, setup when needed, title) and then the run
  // loop until the user ends the program. Returns the exit status.
  int run_main_program();

  // The pieces, for tests.
  void set_colour_scheme();
  void show_title(float& pause);
  void reset_run();
  void quit_program();
  void show_results_help();

 private:
  enum class RunEnd { kDone, kQuit };
  enum class Next { kDateEntry, kQuit };

  void startup();
  RunEnd run_dates();   // every date of begin_jd..end_jd, shown and printed
  void end_printout();  // ends the run's printout (form feed, job end)
  Next what_next();     // after a run: date entry again, help, or quit
  void starfield_and_logo();
  CursorShapes cursor_shapes() const;

  ProgramIO io_;
  RunOptions options_;
  RunState& run_;
  SiteConfig& site_;
  EditMode edit_mode_;
  PickBoxState pick_box_;
  FormEditor editor_;
  ScreenContext screens_;
  ResultsFormatter results_;
  PrinterErrorBox printer_errors_;
  PrinterLink printer_link_;
};

}  // namespace varnel
