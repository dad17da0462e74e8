#pragma once
// The command line for scripts: the dates of --date or --from/--to computed
// at the site and zone of the options or the configuration file, written in
// the format asked for to standard output or to a file replaced whole.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "astro/observer.h"
#include "driver/cli_options.h"
#include "driver/zone.h"

namespace varnel {

struct CliEnvironment {
  std::string config_path;  // the configuration file
  CalendarDate today;       // today's local date
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  std::string zoneinfo_dir = "/usr/share/zoneinfo";
  // The system's zone, for a site given without one: the TZ variable
  // (nullopt when unset) and the local time file.
  std::optional<std::string> tz_variable;
  std::string localtime_path = "/etc/localtime";
  int threads = 0;  // for a range; 0: VARNEL_THREADS, else the machine's cores
};

// Where the program's arguments send the run: the command line for scripts
// (any long option but --tz alone), or the classic switches, with the zone
// of a --tz given beside them for the screens.
struct ArgumentRoute {
  bool scripts = false;
  std::span<const char* const> args;      // after the program's name
  std::vector<const char*> switches;      // the program's name and the classic switches
  std::unique_ptr<TimeZone> screen_zone;  // --tz beside the switches; null without
  std::string error;                      // a --tz that cannot be opened (status 64)
};
ArgumentRoute route_arguments(int argc, const char* const* argv);

// Runs the arguments after the program's name; returns the exit status
// (0, or 64, 65, 74, 78 as sysexits names them).
int run_cli(std::span<const char* const> args, const CliEnvironment& env);

// The site, zone and twilight angle of a run: from --lat/--lon/--tz, or the
// configuration file (with its kept zone or its classic zone).
struct CliSite {
  double latitude = 0, longitude = 0;
  std::int16_t twilight_angle = astro::kDefaultTwilightAngle;
  std::unique_ptr<TimeZone> zone;
};
// Opens the run's site; 0, or the exit status (64, 78) with message set.
int open_cli_site(const CliOptions& options, const CliEnvironment& env, CliSite& site,
                  std::string& message);

}  // namespace varnel
