#pragma once
// The long options of the command line for scripts (--date, --format, ...).
//
// Every option is one row of a table (kind of value, help text, example and
// the handler that checks and stores its value), so a new option is one more
// row and one more field of CliOptions. Parsing stops at the first fault with
// a one-line message naming the option; nothing is computed or written then.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/next_event.h"

namespace varnel {

// sysexits statuses of the command line for scripts.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 64;   // EX_USAGE: bad option or value
inline constexpr int kExitOutput = 74;  // EX_IOERR: the output could not be written
inline constexpr int kExitConfig = 78;  // EX_CONFIG: no usable configuration

// The limits of the dates the program computes.
inline constexpr int kFirstYear = 1800;
inline constexpr int kLastYear = 2200;

enum class ExportFormat { kText, kJson, kCsv, kIcs, kSvg };  // svg: only for --chart

struct CalendarDate {
  int year = 2000, month = 1, day = 1;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// A date of the command line: a calendar date, or "today" (read from the
// clock when the run starts).
struct DateArgument {
  bool today = false;
  CalendarDate date;
};

struct CliOptions {
  bool help = false;
  bool version = false;
  bool chart = false;  // the year of --date / --from (default this year) as a chart
  std::optional<DateArgument> date, from, to;
  ExportFormat format = ExportFormat::kText;
  std::optional<std::string> output;     // file path; standard output when unset
  std::optional<double> latitude;        // degrees, north positive
  std::optional<double> longitude;       // degrees, east positive
  std::optional<std::string> zone;       // as given; checked when the zone is opened
  std::optional<std::int16_t> twilight;  // degrees below the horizon
  std::optional<std::vector<SkyEvent>> events;  // --events: the events of a calendar
  bool format_given = false;             // --format was on the command line
  // Acting on events: --next EVENT, --wait EVENT, --offset, --poll.
  std::optional<SkyEvent> next, wait;
  std::optional<std::int64_t> event_offset;  // seconds added to the event
  bool poll = false;
};

struct CliParse {
  CliOptions options;
  std::string error;  // one line; empty when the command line is sound
  bool ok() const { return error.empty(); }
};

// True when the arguments hold a long option ("--..."): the run then belongs
// to the command line for scripts, and the classic switches are not read.
bool has_long_option(std::span<const char* const> args);

// A screen run with a zone: the arguments hold --tz ZONE (or --tz=ZONE) and
// no other long option. Sets zone and rest (the arguments without it, for
// the classic switches) and returns true; false otherwise.
bool screen_zone_argument(std::span<const char* const> args, std::string& zone,
                          std::vector<const char*>& rest);

// Parses the arguments after the program's name.
CliParse parse_cli(std::span<const char* const> args);

// The --help text: every option with an example.
std::string cli_help_text(std::string_view program_name);

// Value readers, shared with the configuration's kept zone and the tests.
// Each returns an empty text on success, else what is wrong with the value.
std::string parse_date_argument(std::string_view text, DateArgument& out);
std::string parse_angle(std::string_view text, bool latitude, double& out);
std::string parse_twilight(std::string_view text, std::int16_t& out);

// True for a date that exists in the Gregorian calendar within the limits.
bool date_in_range(const CalendarDate& date);

// Days from 1970-01-01 (negative before), and back.
std::int64_t days_since_1970(const CalendarDate& date);
CalendarDate date_of_days_since_1970(std::int64_t days);
// The Julian day number of 1970-01-01, and the calendar date of a day number.
inline constexpr std::int32_t kUnixEpochJulianDay = 2440588;
inline CalendarDate date_of_julian_day(std::int32_t julian_day) {
  return date_of_days_since_1970(julian_day - kUnixEpochJulianDay);
}
// The Julian day number of the civil date that holds the instant (seconds
// from 1970-01-01T00:00Z) at an offset of so many seconds.
std::int32_t julian_day_at(std::int64_t instant, std::int64_t offset);
// "2027-03-14".
std::string iso_date_text(const CalendarDate& date);

}  // namespace varnel
