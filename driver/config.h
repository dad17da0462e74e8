#pragma once
// The configuration file: where it lives, how it is read, named and written.
//
// The file is one line of five numbers, written as 33.82,-84.35,-5,1,3 and
// ended by CR LF: latitude, longitude (degrees, north and east positive), the
// standard zone offset in hours (west negative), the daylight-time flag and
// the count of runs since the last setup. Lines may follow it: a line
// "tz=ZONE" names a zone of the zone database (the first such line counts),
// and every later line is kept as it is by every save.
//
// Nothing here ends the program: every routine returns a ConfigResult and the
// caller prints its lines and decides how to go on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "present/records.h"

namespace varnel {

inline constexpr std::string_view kConfigFileName = "varnel.cfg";
// The upper-case name the file may have when copied from another system.
inline constexpr std::string_view kOldConfigFileName = "VARNEL.CFG";
// What a one-shot run prints when there is no configuration file.
inline constexpr std::string_view kUnableToOpenConfig = "Unable to open VARNEL.CFG";

// The directory of the running program, ending in "/"; "" when it cannot be
// found (the file is then looked for in the current directory).
std::string home_directory();

// Where the per-user configuration directory is, from the environment.
struct ConfigEnvironment {
  std::string xdg_config_home;  // $XDG_CONFIG_HOME; used only when absolute
  std::string home;             // $HOME, or the home directory of the user's account

  static ConfigEnvironment from_process();
};

// The per-user directory of the file, ending in "/": $XDG_CONFIG_HOME/varnel/
// or ~/.config/varnel/; "" when neither is known.
std::string user_config_directory(const ConfigEnvironment& env);

// The folder of an installed program: a bin/ or sbin/ folder (the bin/ of
// a prefix: /usr/bin, /usr/local/bin, ~/.local/bin, /opt/NAME/bin). Such a
// program keeps its site in the per-user folder, even where it could write
// its own folder (root in /usr/bin, a user in ~/.local/bin).
bool is_installed_program_directory(const std::string& dir);

// Where the configuration file is read and where a save goes. In a folder
// the file is "varnel.cfg", else an old "VARNEL.CFG", and it is written back
// under the name it was found by.
//   An installed program (is_installed_program_directory), or one whose
//   folder cannot be written, keeps its site in ONE place, the per-user
//   folder user_config_directory(env):
//     save: always the per-user file;
//     read: the per-user file; while there is none, a file beside the
//           program (a site kept from before: the first save copies it,
//           every line, to the per-user file, which is read from then on).
//   Any other program (the build folder, a folder it was unpacked into)
//   keeps the file beside itself:
//     save: the program's folder home_dir;
//     read: the file there; without one, the per-user file; else the save
//           path.
//   With no per-user folder known, home_dir is all there is.
struct ConfigPaths {
  std::string read;
  std::string save;
};
ConfigPaths config_paths(const std::string& home_dir, const ConfigEnvironment& env);

// Removes what saves of the file at path left behind when they were cut
// short (a kill, a crash): the temporary files beside the file (beside the
// file a link points to) whose process no longer runs.
void remove_stale_temporaries(const std::string& path);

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
  std::string setup_error_line;
  // For a load that went on without counting the run (the rewrite failed):
  // one line saying so; the site itself was read.
  std::string warning;
  // For a failed save: the file routines' result code (0x105 access denied,
  // 0x103 path not found ...) when the new file could not be created; 0 when
  // the failure came later or there was none.
  int replace_code = 0;
  // For a failed save: the system's error number (errno).
  int system_error = 0;

  bool ok() const { return status != ConfigStatus::kFailed; }
};

// A file of this size or more is no configuration file (a site needs a few
// dozen bytes): it is refused as damaged, and never read further.
inline constexpr std::size_t kMostConfigBytes = 64 * 1024;

// Loads the site from the file at path. A missing file sets need_setup and
// changes nothing else. Otherwise the file must be a plain file below
// kMostConfigBytes (it is opened without waiting, so a FIFO never hangs) and
// the five values are checked (numbers, finite, a possible site: |latitude|
// <= 90, |longitude| <= 180, zone -12..14, flag 0 or 1, a 16-bit run count),
// as is the zone text of a tz= line (letters, digits and _+-./: only); any
// fault fails the load with the file untouched. A run count below 8 sets
// title_pause to -2, is raised by one and written back to save_path (with
// every later line of the file at path); when that cannot be written the
// load still succeeds, with the count as the file has it and a warning. The
// zone is then named: one of the five named zones north of latitude 18,
// else an international zone named by its offset; site.database_zone is the
// tz= line's zone.
ConfigResult load_config(const std::string& path, const std::string& save_path, SiteConfig& site,
                         float& title_pause, bool& need_setup);
// The same, writing the count back to the file it was read from.
ConfigResult load_config(const std::string& path, SiteConfig& site, float& title_pause,
                         bool& need_setup);

// What a save does with the lines after the five numbers' line.
enum class ZoneLine {
  kKept,      // every later line stays as it is (the run count's rewrite)
  kFromSite,  // the tz= line becomes site.database_zone's, or goes when that is
              // empty (the setup); every other later line stays as it is
};

// Replaces the file at path by the line of site's latitude, longitude,
// standard_zone and dst_observed with count as the run count, followed by the
// later lines of the file at lines_from (path itself when empty; none when
// that file is missing or unreadable), as zone_line says. The new text goes
// to a temporary file in the same directory, is flushed to disk and renamed
// over the old file, so a failure at any step keeps the old file whole. The
// directory is created when missing. A symbolic link stays: the file it
// points to is replaced. A file with other hard links is rewritten where it
// is, so that all its names keep sharing it.
ConfigResult save_config(const std::string& path, const SiteConfig& site, std::int16_t count,
                         ZoneLine zone_line = ZoneLine::kKept, const std::string& lines_from = {});

// The reader of the one-shot runs: the five values, checked as load_config
// checks them, the degree-minute texts and the zone named as load_config
// names it; no run count rewrite. kMissing when there is no file; the caller
// prints kUnableToOpenConfig and then message, the missing_config_hint line.
ConfigResult read_one_shot_config(const std::string& path, SiteConfig& site);

// The reader of the command line for scripts: the five values checked, the
// zone named and database_zone set as load_config does, with no run count
// rewrite.
ConfigResult read_site_config(const std::string& path, SiteConfig& site);

// The file's line, CR LF included: "33.82,-84.35,-5,1,3\r\n".
std::string site_config_line(const SiteConfig& site, std::int16_t count);

// Whether the file's numbers name one of the five listed zones (Atlantic ..
// Pacific, with the built-in daylight rule): north of latitude 18 with one
// of their offsets. Any other zone is an international one.
bool names_a_listed_zone(double latitude, float standard_zone);

// The message of a file that is no usable configuration: "The configuration
// file PATH " + fault + ". Correct it, or start VARNEL with the switch C to
// set the site up again."
std::string config_fault_message(const std::string& path, const std::string& fault);

// The line after kUnableToOpenConfig: where the file was looked for and how
// to make one.
std::string missing_config_hint(const std::string& path);

// Degrees and minutes of an angle, the degrees right-justified in width
// characters: (33.82, 3) gives "+33:49", (-84.35, 4) " -84:21", (0, 3) "  0:00".
std::string degrees_minutes_text(double angle, std::size_t width);

// The line shown when the run count's rewrite cannot begin, for a file
// routine result code (0x105 gives "Error code  5  returned by Setup routine.").
std::string setup_error_text(int code);

}  // namespace varnel
