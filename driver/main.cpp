// VARNEL: an astronomical almanac for one observer.
//
// main reads the command line (the one-shot modes and the command-line
// errors end here), loads the configuration and then runs the screens on the
// terminal, which is given back on every way out.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "driver/cmdline.h"
#include "driver/config.h"
#include "driver/exit_status.h"
#include "driver/export_run.h"
#include "driver/oneshot.h"
#include "driver/program.h"
#include "driver/run_state.h"
#include "driver/site_zone.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "screen/screen.h"
#include "screen/text_console.h"
#include "screen/video_memory.h"
#include "terminal/terminal.h"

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
    return kExitFailure;
  }
  Screen screen(video, terminal->monochrome());
  TextConsole console(screen);
  console.set_screen_mode(true);
  terminal->attach_console(&console);
  SteadyClock clock;
  Keyboard keyboard(*terminal, clock, *terminal);
  Printer printer(printer_destination_from_environment(), Printer::SpoolerOutput::kDiscard,
                  printer_timeout_from_environment());
  // Esc stops a wait for a printer that takes nothing.
  printer.set_give_up_check([&] { return keyboard.poll_key() == "\x1b"; });

  ProgramIO io{
      screen, console, keyboard, printer, [&] { terminal->present(); },
      [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
      // With --tz, today is the date on that zone's clock.
      [&run] { return run.zone != nullptr ? today_date(*run.zone) : today_date(); }};
  // NO_COLOR: any non-empty value asks for no colours, which the screens
  // give as switch M does.
  RunOptions screen_options = options;
  const char* no_color = std::getenv("NO_COLOR");
  if (no_color != nullptr && *no_color != '\0') screen_options.monochrome = true;
  Program program(io, screen_options, run, site);
  int status = kExitOk;
  try {
    status = program.run_main_program();
  } catch (const TerminalHangup&) {
    // Nothing is saved on the way out; the printer's job is closed as the
    // objects here go away.
    status = kExitHangup;
  }
  terminal->close();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  RunState run;
  SiteConfig site;
  run.home_dir = home_directory();
  const ConfigPaths paths = config_paths(run.home_dir, ConfigEnvironment::from_process());
  run.config_path = paths.read;
  run.config_save_path = paths.save;
  remove_stale_temporaries(paths.read);
  if (paths.save != paths.read) remove_stale_temporaries(paths.save);
  // --tz alone (beside the switches) runs the screens in that zone; any other
  // long option ("--date", "--format" ...) selects the command line for scripts.
  const ArgumentRoute route = route_arguments(argc, argv);
  if (route.scripts) {
    CliEnvironment env;
    env.config_path = run.config_path;
    env.today = today_date();
    if (const char* tz = std::getenv("TZ")) env.tz_variable = tz;
    return run_cli(route.args, env);
  }
  if (!route.error.empty()) {
    print_line(route.error);
    return kExitUsage;
  }
  run.command_line_zone = route.screen_zone.get();
  run.zone = run.command_line_zone;

  const CommandLine line = parse_command_line(
      command_tail(static_cast<int>(route.switches.size()), route.switches.data()));
  if (!line.ok()) {
    print_line(line.message);
    return kExitFailure;
  }
  const RunOptions& options = line.options;
  if (run.zone != nullptr && (options.one_line || options.print_only)) {
    print_line("varnel: --tz is for the screens; for today in a zone use --date today --tz ZONE");
    return kExitUsage;
  }

  if (options.one_line || options.print_only) {
    VideoMemory video;
    Screen screen(video);
    TextConsole console(screen, stderr);
    Printer printer(printer_destination_from_environment(), Printer::SpoolerOutput::kInherit,
                    printer_timeout_from_environment());
    return run_one_shot(options, run.config_path, today_date(),
                        OneShotIO{stdout, console, printer});
  }

  // Checked before the configuration is read, so that a refused run does
  // not count as one.
  if (!terminal_available()) {
    print_line(
        "VARNEL needs a terminal for its screens; for today's times as one line on standard "
        "output, run it with /N.");
    return kExitFailure;
  }
  // Switch C sets the site up as a first run does, whatever the file holds;
  // the file stays as it is until the setup saves a new one.
  run.need_setup = line.need_setup;
  if (!run.need_setup) {
    const ConfigResult config =
        load_config(run.config_path, run.config_save_path, site, run.title_pause, run.need_setup);
    if (!config.setup_error_line.empty()) {
      print_line(config.setup_error_line);
      std::fputc('\a', stderr);
    }
    if (!config.warning.empty()) print_line(config.warning);
    if (!config.ok()) {
      print_line(config.message);
      return kExitFailure;
    }
    // The screens run in the zone the file names on its tz= line, as they
    // do in a --tz zone (which wins).
    const std::string zone_error = choose_screen_zone(run, site, run.config_path);
    if (!zone_error.empty()) {
      print_line(zone_error);
      return 1;
    }
  }
  return screen_run(options, run, site);
}
