#pragma once
// The configuration file: where it lives, how it is read, named and written.
//
// The file is one line of five numbers, written as 33.82,-84.35,-5,1,3 and
// ended by CR LF: latitude, longitude (degrees, north and east positive), the
// standard zone offset in hours (west negative), the daylight-time flag and
// the count of runs since the last setup.
//
// Nothing here ends the program: every routine returns a ConfigResult and the
// caller prints its lines and decides how to go on.

#include <cstdint>
#include <string>
#include <string_view>

#include "present/records.h"

namespace varnel {

inline constexpr std::string_view kConfigFileName = "varnel.cfg";
// The name a file brought from the old platform has.
inline constexpr std::string_view kOldConfigFileName = "VARNEL.CFG";
// What a one-shot run prints when there is no configuration file.
inline constexpr std::string_view kUnableToOpenConfig = "Unable to open VARNEL.CFG";

// The directory of the running program, ending in "/"; "" when it cannot be
// found (the file is then looked for in the current directory).
std::string homedir();

// Where the per-user configuration directory is, from the environment.
struct ConfigEnvironment {
  std::string xdgConfigHome;  // $XDG_CONFIG_HOME; used only when absolute
  std::string home;           // $HOME, or the home directory of the user's account

  static ConfigEnvironment from_process();
};

// The per-user directory of the file, ending in "/": $XDG_CONFIG_HOME/varnel/
// or ~/.config/varnel/; "" when neither is known.
std::string userconfigdir(const ConfigEnvironment& env);

// The configuration file's path. The directory is homeDir when it is
// writable, else userconfigdir(env) (homeDir again when that is unknown). In
// it, an existing "varnel.cfg", else an existing "VARNEL.CFG", else
// "varnel.cfg" for a file yet to be written. The file is always written back
// under the name it was read from.
std::string configpath(const std::string& homeDir, const ConfigEnvironment& env);

enum class ConfigStatus {
  kDone,     // read or written
  kMissing,  // no configuration file: the setup case
  kFailed,   // message says what is wrong; the file was left as it was
};

struct ConfigResult {
  ConfigStatus status = ConfigStatus::kDone;
  // For kFailed: one line naming the file and what is wrong with it.
  std::string message;
  // "Error code  5  returned by Setup routine." when the run count's rewrite
  // could not even create its new file; shown (with a beep) before message.
  std::string setupErrorLine;
  // For a failed save: the file routines' result code (0x105 access denied,
  // 0x103 path not found ...) when the new file could not be created; 0 when
  // the failure came later or there was none.
  int replaceCode = 0;

  bool ok() const { return status != ConfigStatus::kFailed; }
};

// Loads the site from the file at path. A missing file sets needSetup and
// changes nothing else. Otherwise the five values are checked (numbers,
// finite, a possible site: |latitude| <= 90, |longitude| <= 180, zone -12..14,
// flag 0 or 1, a 16-bit run count) and any fault fails the load with the file
// untouched. A run count below 8 sets titlePause to -2, is raised by one and
// written back. The zone is then named: one of the five named zones north of
// latitude 18, else an international zone named by its offset.
ConfigResult loadconfig(const std::string& path, SiteConfig& site, float& titlePause,
                        bool& needSetup);

// Replaces the file at path by the line of site's latitude, longitude,
// standardZone and dstObserved with count as the run count. The new text goes
// to a temporary file in the same directory, is flushed to disk and renamed
// over the old file, so a failure at any step keeps the old file whole. The
// directory is created when missing.
ConfigResult saveconfig(const std::string& path, const SiteConfig& site, std::int16_t count);

// The reader of the one-shot runs: the five values, checked as loadconfig
// checks them, and the degree-minute texts; no zone naming (internationalZone
// 0, zoneAbbrev and zoneName empty) and no run count rewrite. kMissing when
// there is no file (the caller prints kUnableToOpenConfig).
ConfigResult readoneshotconfig(const std::string& path, SiteConfig& site);

// The reader of the command line for scripts: the five values checked and
// the zone named as loadconfig does, with no run count rewrite.
ConfigResult readsiteconfig(const std::string& path, SiteConfig& site);

// The file's line, CR LF included: "33.82,-84.35,-5,1,3\r\n".
std::string configline(const SiteConfig& site, std::int16_t count);

// Degrees and minutes of an angle, the degrees right-justified in width
// characters: (33.82, 3) gives "+33:49", (-84.35, 4) " -84:21", (0, 3) "  0:00".
std::string degreesminutes(double angle, std::size_t width);

// The line shown when the run count's rewrite cannot begin, for a file
// routine result code (0x105 gives "Error code  5  returned by Setup routine.").
std::string setuperrorline(int code);

}  // namespace varnel
