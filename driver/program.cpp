#include "driver/program.h"

#include <vector>

#include "driver/dateentry.h"
#include "driver/day.h"
#include "driver/exit_status.h"
#include "driver/help.h"
#include "driver/setupscreen.h"
#include "screen/images.h"

namespace varnel {
namespace {

// Two rising tones after each date of a paused run, a falling pair at the
// end of a run (frequencies in Hz, lengths in clock ticks of 1/18.2 s).
constexpr Tone kPauseChirp[] = {{2000, 0.5}, {2200, 0.7}};
constexpr Tone kClosingTones[] = {{2000, 0.3}, {1500, 0.5}};

// The dissolve reveals 2000 cells; shown in frames of this many cells it
// takes about a second.
constexpr int kDissolveCellsPerFrame = 40;
constexpr double kDissolveFrameSeconds = 0.02;

}  // namespace

Program::Program(ProgramIO io, const RunOptions& options, RunState& run, SiteConfig& site)
    : io_(std::move(io)),
      options_(options),
      run_(run),
      site_(site),
      editor_(io_.screen, io_.console, io_.keyboard, edit_mode_, editor_cursor_shapes(run), 0),
      screens_{io_.screen, io_.console, io_.keyboard, editor_,
               pick_box_,  run_,        site_,        options.twilight_angle},
      results_(&io_.screen, io_.console, run_.output, run_.colors, run_.date, site_,
               run_.day_texts),
      printer_errors_(run_.output, io_.screen, io_.keyboard, io_.console),
      printer_link_{io_.printer, printer_errors_, run_.printer_number} {}

void Program::set_colour_scheme() {
  Screen& screen = io_.screen;
  ColorScheme& c = run_.colors;
  if (run_.output.colour_display) {
    c = ColorScheme{};  // 7 on 0, highlight 14 on 0, bright 15 on 0, cursor 6-7 / 4-7
  } else {
    c.normal_fg = 7, c.normal_bg = 0;
    c.highlight_fg = 15, c.highlight_bg = 0;
    c.bright_fg = 15, c.bright_bg = 0;
    c.cursor_start = 12, c.cursor_end = 13;
    c.insert_start = 5, c.insert_end = 13;
    screen.use_mono_images();
  }
  editor_.set_cursor_shapes(editor_cursor_shapes(run_));
}

void Program::startup() {
  Screen& screen = io_.screen;
  // The adapter. Switch M makes a colour display monochrome.
  const CursorShapes adapter = screen.initial_cursor_shapes();
  run_.output.colour_display = !options_.monochrome && adapter.colour;
  if (options_.monochrome) screen.use_mono_images();
  // The colours the screen had, restored when the program ends.
  run_.exit_attribute = screen.read_cell(2, 15).attribute;
  set_colour_scheme();
}

void Program::show_title(float& pause) {
  Screen& screen = io_.screen;
  TextConsole& console = io_.console;
  const ColorScheme& c = run_.colors;
  console.cls();
  const SysInfo info = screen.system_info();
  VideoMemory buffer;
  buffer.clear(0, 0);  // a zero word leaves the screen's cell as it is
  console.color(c.normal_bg, c.normal_bg);

  draw_title_screen(screen);
  io_.keyboard.wait_for_key_or_seconds(pause);

  screen.set_image_target(&buffer);
  draw_star_field(screen);
  screen.set_image_target(nullptr);
  int cells = 0;
  screen.dissolve(buffer, info.delay_count, [&](int) {
    if (++cells % kDissolveCellsPerFrame == 0) {
      io_.present();
      io_.sleep(kDissolveFrameSeconds);
    }
  });
  io_.keyboard.wait_for_key_or_seconds(pause);

  draw_logo(screen);
  io_.keyboard.wait_for_key_or_seconds(pause);
  draw_empty_frame(screen);
  io_.keyboard.wait_for_key_or_seconds(pause);

  console.color(c.normal_fg, c.normal_bg);
}

void Program::reset_run() {
  OutputState& out = run_.output;
  out.print_mode = kNoPrintout;
  out.range_mode = false;
  out.pause_each = false;
  out.printer_only = false;
  run_.print.header_printed = false;
  run_.day_texts.clear_run_texts();
}

void Program::quit_program() {
  io_.screen.clear_rectangle(1, 1, VideoMemory::kRows, VideoMemory::kColumns, ' ',
                             run_.exit_attribute);
  io_.console.locate(1, 1);
  io_.console.set_cursor_visible(false);
  io_.printer.end_job();
  io_.present();
}

void Program::show_results_help() {
  std::vector<std::uint16_t> saved;
  io_.screen.save_rectangle(VideoMemory::kColumns, 8, 10, 24, 72, saved);
  definitions(io_.screen, io_.keyboard);
  io_.screen.restore_rectangle(VideoMemory::kColumns, 8, 10, 24, 72, saved);
  io_.keyboard.clear_typeahead();
}

void Program::starfield_and_logo() {
  draw_star_field(io_.screen);
  draw_logo(io_.screen);
}

Program::RunEnd Program::run_dates() {
  Keyboard& keyboard = io_.keyboard;
  RunEnd end = RunEnd::kDone;
  run_date_range(site_, run_, options_.twilight_angle, [&](const astro::DayResult& day) {
    show_day(day, results_, run_, site_, printer_link_);
    if (run_.output.pause_each) {
      keyboard.clear_typeahead();
      keyboard.play(kPauseChirp, 2);
      // One character is taken: the scan code of a function key pressed here
      // is still waiting when the keys after a single date are read.
      if (keyboard.wait_character() == keys::kEsc) {
        end = RunEnd::kQuit;
        return RunStep::kStop;
      }
    } else if (keyboard.poll_key() == keys::kEsc) {
      return RunStep::kStop;
    }
    return RunStep::kNextDate;
  });
  return end;
}

void Program::end_printout() {
  if (run_.output.print_mode != kNoPrintout) {
    end_print_run(printer_link_);
  } else {
    // A printout abandoned after a failure still closes its job.
    io_.printer.end_job();
  }
}

Program::Next Program::what_next() {
  Keyboard& keyboard = io_.keyboard;
  // After a range, straight back to a fresh date-entry screen.
  if (run_.output.range_mode) {
    io_.console.cls();
    reset_run();
    starfield_and_logo();
    return Next::kDateEntry;
  }
  for (;;) {
    const char key = last_character(keyboard.wait_key());
    if (key == '=') {  // F3 or "=": the results help
      show_results_help();
      continue;
    }
    if (key == 'D') {  // F10 or "D": a new date
      reset_run();
      starfield_and_logo();
      return Next::kDateEntry;
    }
    return Next::kQuit;
  }
}

int Program::run_main_program() {
  startup();
  // A first run (or switch C) sets the site up before anything else.
  if (run_.need_setup) {
    if (run_setup_screen(screens_, run_.need_setup, run_.title_pause) == SetupResult::kQuit) {
      quit_program();
      return kExitOk;
    }
  }
  // The title sequence, or straight to the star field with switch L.
  if (options_.quick_start) {
    starfield_and_logo();
  } else {
    show_title(run_.title_pause);
  }

  for (;;) {
    if (enter_dates(screens_, io_.today(), run_.begin_jd, run_.end_jd) == DateEntryResult::kQuit) {
      break;
    }
    const RunEnd end = run_dates();
    if (end == RunEnd::kQuit) break;
    end_printout();
    io_.keyboard.play(kClosingTones, 2);  // the run is over
    if (what_next() == Next::kQuit) break;
  }
  quit_program();
  return kExitOk;
}

}  // namespace varnel
