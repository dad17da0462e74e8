// VARNEL: an astronomical almanac for one observer.
//
// main reads the command line (the one-shot modes and the command-line
// errors end here), loads the configuration and then runs the screens on the
// terminal, which is given back on every way out.

#include <chrono>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "console/keyboard.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/text_console.h"
#include "console/video_memory.h"
#include "driver/cmdline.h"
#include "driver/config.h"
#include "driver/cli_options.h"
#include "driver/export_run.h"
#include "driver/oneshot.h"
#include "driver/program.h"
#include "driver/run_state.h"
#include "driver/zone.h"

namespace {

using namespace varnel;

void print_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

int screen_run(const RunOptions& options, RunState& run, SiteConfig& site) {
  VideoMemory video;
  std::string error;
  std::unique_ptr<Terminal> terminal = Terminal::open(video, &error);
  if (!terminal) {
    print_line("VARNEL cannot use this terminal: " + error);
    return 1;
  }
  Screen screen(video, terminal->monochrome());
  TextConsole console(screen);
  console.set_screen_mode(true);
  terminal->attach_console(&console);
  SteadyClock clock;
  Keyboard keyboard(*terminal, clock, *terminal);
  Printer printer(printer_destination_from_environment(), Printer::SpoolerOutput::kDiscard);

  ProgramIO io{screen, console, keyboard, printer, [&] { terminal->present(); },
               [](double seconds) {
                 std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
               },
               [] { return todaytext(); }};
  Program program(io, options, run, site);
  const int status = program.mainprogram();
  terminal->close();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  RunState run;
  SiteConfig site;
  run.homeDir = homedir();
  run.configPath = configpath(run.homeDir, ConfigEnvironment::from_process());
  // --tz alone (beside the switches) runs the screens in that zone; any other
  // long option ("--date", "--format" ...) selects the command line for scripts.
  const std::span<const char* const> args(argv + (argc > 0 ? 1 : 0),
                                          static_cast<std::size_t>(argc > 1 ? argc - 1 : 0));
  std::string zone_text;
  std::vector<const char*> switches = {argc > 0 ? argv[0] : "varnel"};
  std::vector<const char*> other_args;
  const bool screen_zone = screen_zone_argument(args, zone_text, other_args);
  if (!screen_zone && has_long_option(args)) {
    return run_cli(args, CliEnvironment{run.configPath, todaytext()});
  }
  switches.insert(switches.end(), other_args.begin(), other_args.end());
  std::unique_ptr<TimeZone> zone;
  if (screen_zone) {
    ZoneOpen opened = open_zone(zone_text);
    if (!opened.zone) {
      print_line("varnel: --tz: " + opened.error);
      return kExitUsage;
    }
    zone = std::move(opened.zone);
    run.zone = zone.get();
  }

  const CommandLine line =
      cmdline(commandtail(static_cast<int>(switches.size()), switches.data()), run.configPath);
  if (!line.ok()) {
    print_line(line.message);
    return 1;
  }
  const RunOptions& options = line.options;
  if (zone && (options.oneLine || options.printOnly)) {
    print_line("varnel: --tz is for the screens; for today in a zone use --date today --tz ZONE");
    return kExitUsage;
  }

  if (options.oneLine || options.printOnly) {
    VideoMemory video;
    Screen screen(video);
    TextConsole console(screen, stderr);
    Printer printer(printer_destination_from_environment());
    return oneshotrun(options, run.configPath, todaytext(), OneShotIO{stdout, console, printer});
  }

  // Checked before the configuration is read, so that a refused run does
  // not count as one.
  if (!terminal_available()) {
    print_line(
        "VARNEL needs a terminal for its screens; for today's times as one line on standard "
        "output, run it with /N.");
    return 1;
  }
  run.needSetup = line.needSetup;
  const ConfigResult config = loadconfig(run.configPath, site, run.titlePause, run.needSetup);
  if (!config.setupErrorLine.empty()) {
    print_line(config.setupErrorLine);
    std::fputc('\a', stderr);
  }
  if (!config.ok()) {
    print_line(config.message);
    return 1;
  }
  return screen_run(options, run, site);
}
