#pragma once
// Reading the command line's switches, and today's date for the one-shot runs.

#include <ctime>
#include <string>
#include <string_view>

#include "driver/run_state.h"
#include "driver/zone.h"

namespace varnel {

inline constexpr std::string_view kIncompatibleSwitches = "Incompatible command line parameters.";
inline constexpr std::string_view kAngleOutOfRange =
    "Twilight angle must be between 5 and 25 degrees";
inline constexpr std::string_view kDecimalAngle = "Decimals not allowed in twilight angle";

struct CommandLine {
  int error_code = 0;       // 0, or 1 incompatible switches, 2 angle out of range, 3 decimals
  std::string message;      // the error's line, printed before the program ends
  RunOptions options;       // the switches read (also when an error followed them)
  bool need_setup = false;  // switch C: the setup runs first, as on a first run

  bool ok() const { return error_code == 0; }
};

// The arguments after the program's name, joined by blanks: the command tail.
std::string command_tail(int argc, const char* const* argv);

// Reads the switches C N P S M L and a twilight angle from the command tail
// (either case, "-" and "/" ignored, at most four words: the rest is not
// read). Nothing here touches the configuration file: switch C only asks for
// the setup, and the old file stays until a new one is saved.
CommandLine parse_command_line(std::string_view tail);

// The date of a broken-down local time.
CalendarDate calendar_date(const std::tm& date);
// Today's local date.
CalendarDate today_date();
// Today on the zone's clock.
CalendarDate today_date(const TimeZone& zone);

}  // namespace varnel
