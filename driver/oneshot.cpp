#include "driver/oneshot.h"

#include "astro/calendar.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/video_memory.h"
#include "driver/config.h"
#include "driver/day.h"
#include "driver/dst.h"
#include "present/oneline.h"
#include "present/printerror.h"
#include "present/printout.h"
#include "present/results.h"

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

void write_out(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

}  // namespace

int oneshotrun(const RunOptions& options, const std::string& configPath, const std::string& today,
               OneShotIO io) {
  SiteConfig site;
  const ConfigResult config = readoneshotconfig(configPath, site);
  if (config.status == ConfigStatus::kMissing) {
    io.console.println(kUnableToOpenConfig);
    io.console.bell();
    io.console.newline();
    return 1;
  }
  if (!config.ok()) {
    io.console.println(config.message);
    return 1;
  }

  RunState run;
  run.output.oneLine = options.oneLine;
  run.output.printerOnly = options.printOnly;
  if (options.printOnly) run.output.printMode = kLongPrintout;

  const std::int32_t today_jd = astro::datetojd(today);
  // D at 0h UT of the date.
  run.dayCount = static_cast<double>(today_jd - astro::kDayCountEpoch);
  run.date.currentJd = today_jd;
  dayprep(site.standardZone, site, run.date);
  const astro::DayResult day = computeday(site, run, options.twilightAngle);

  if (options.oneLine) {
    write_out(io.standardOutput, oneline_header(run.date));
    write_out(io.standardOutput, onelinetext(oneline_texts(day)));
    return 0;
  }

  // The printout's texts, made from the value with nothing drawn.
  ResultsFormatter texts(nullptr, io.console, run.output, run.colors, run.date, site,
                         run.dayTexts);
  texts.show(day);

  // The printer-error report of switch P writes on the console only; the
  // screen it is given is never drawn.
  VideoMemory video;
  Screen screen(video);
  NoKeys noKeys;
  SteadyClock clock;
  Silence silence;
  Keyboard keyboard(noKeys, clock, silence);
  PrinterErrorBox errors(run.output, screen, keyboard, io.console);
  PrinterLink link{io.printer, errors, run.printerNumber};
  const PrintOutcome printed = printday(
      PrintoutRecords{run.output, run.print, run.dayTexts, run.date, site}, link);
  if (printed.endProgram) return 1;
  const PrintOutcome ended = endprintonly(link);
  return ended.endProgram ? 1 : 0;
}

}  // namespace varnel
