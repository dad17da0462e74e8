#include "driver/oneshot.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "astro/calendar.h"
#include "driver/config.h"
#include "driver/day.h"
#include "driver/exit_status.h"
#include "platform/keyboard.h"
#include "present/date_text.h"
#include "present/oneline.h"
#include "present/printerror.h"
#include "present/printout.h"
#include "present/results.h"
#include "screen/screen.h"
#include "screen/video_memory.h"

namespace varnel {
namespace {

// A one-shot run never reads the keyboard; the printer-error report of
// switch P ends the program without waiting for a key.
class NoKeys final : public KeySource {
 public:
  std::string read_key(int) override { return {}; }
};
class Silence final : public SoundSink {
 public:
  void play(const Tone*, int) override {}
};

// True when the whole text reached the stream's file; errno tells why not.
bool write_out(std::FILE* out, std::string_view text) {
  errno = 0;
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), out);
  return std::fflush(out) == 0 && written == text.size() && !std::ferror(out);
}

}  // namespace

int run_one_shot(const RunOptions& options, const std::string& config_path,
                 const astro::CalendarDate& today, OneShotIO io) {
  SiteConfig site;
  const ConfigResult config = read_one_shot_config(config_path, site);
  if (config.status == ConfigStatus::kMissing) {
    io.console.println(kUnableToOpenConfig);
    io.console.println(config.message);
    io.console.bell();
    io.console.newline();
    return kExitFailure;
  }
  if (!config.ok()) {
    io.console.println(config.message);
    return kExitFailure;
  }

  RunState run;
  run.output.printer_only = options.print_only;
  if (options.print_only) run.output.print_mode = kLongPrintout;

  // Today as the screen run steps to a date: its fields, its zone and its
  // day count, so both show the same Moon for the same date.
  run.date.current_jd = julian_day_number(today) - 1;
  advance_date(site, run);
  const astro::DayResult day = compute_site_day(site, run, options.twilight_angle);

  if (options.one_line) {
    if (!write_out(io.standard_output,
                   oneline_header(run.date) + one_line_text(oneline_texts(day)))) {
      const int error = errno != 0 ? errno : EIO;
      io.console.println(std::string("VARNEL: cannot write to standard output: ") +
                         std::strerror(error));
      return kExitFailure;
    }
    return kExitOk;
  }

  // The printout's texts, made from the value with nothing drawn.
  ResultsFormatter texts(nullptr, io.console, run.output, run.colors, run.date, site,
                         run.day_texts);
  texts.show(day);

  // The printer-error report of switch P writes on the console only; the
  // screen it is given is never drawn.
  VideoMemory video;
  Screen screen(video);
  NoKeys no_keys;
  SteadyClock clock;
  Silence silence;
  Keyboard keyboard(no_keys, clock, silence);
  PrinterErrorBox errors(run.output, screen, keyboard, io.console);
  PrinterLink link{io.printer, errors, run.printer_number};
  const PrintOutcome printed =
      print_day(PrintoutRecords{run.output, run.print, run.day_texts, run.date, site}, link);
  const bool failed = printed.end_program || end_print_only(link).end_program;
  // After "Printer error.": which destination failed and why.
  if (failed && !io.printer.last_failure().empty()) io.console.println(io.printer.last_failure());
  return failed ? kExitFailure : kExitOk;
}

}  // namespace varnel
