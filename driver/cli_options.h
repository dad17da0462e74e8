#pragma once
// The long options of the command line for scripts (--date, --format, ...).
//
// Every option is one row of a table (kind of value, help text, example and
// the handler that checks and stores its value), so a new option is one more
// row and one more field of CliOptions. Parsing stops at the first fault with
// a one-line message naming the option; nothing is computed or written then.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "driver/exit_status.h"
#include "driver/next_event.h"

namespace varnel {

// The limits of the dates the program computes.
inline constexpr int kFirstYear = 1800;
inline constexpr int kLastYear = 2200;

enum class ExportFormat { kText, kJson, kCsv, kIcs, kSvg };

// The values of --format, in the order the help, the messages and the
// completions give them: the one list the option is read from, each name
// beside the format the export run dispatches on. A format writes the dates
// of --date or --from/--to, draws the chart of --chart, or both.
struct ExportFormatName {
  std::string_view name;
  ExportFormat format;
  bool for_dates;
  bool for_chart;
};
inline constexpr std::array<ExportFormatName, 5> kExportFormats = {{
    {"text", ExportFormat::kText, true, true},
    {"json", ExportFormat::kJson, true, false},
    {"csv", ExportFormat::kCsv, true, false},
    {"ics", ExportFormat::kIcs, true, false},
    {"svg", ExportFormat::kSvg, false, true},
}};

// The one civil date and its conversions (astro/calendar.h), by their
// short names in the driver.
using astro::calendar_date_of;
using astro::CalendarDate;
using astro::date_of_days_since_1970;
using astro::days_since_1970;
using astro::iso_date_text;
using astro::julian_day_at;
using astro::julian_day_number;
using astro::kSecondsPerDay;
using astro::kUnixEpochJulianDay;

// A date of the command line: a calendar date, or a count of days from
// today ("today" 0, "tomorrow" 1, "yesterday" -1, "+7d", "-7d"), today being
// read from the zone's clock when the run starts.
struct DateArgument {
  std::optional<std::int32_t> days_from_today;  // set for a date relative to today
  CalendarDate date;                            // the date when it is not relative
  std::string text;                             // as the user wrote it, for messages
  bool relative() const { return days_from_today.has_value(); }
};

struct CliOptions {
  bool help = false;
  bool version = false;
  bool chart = false;  // the year of --date / --from (default this year) as a chart
  std::optional<DateArgument> date, from, to;
  ExportFormat format = ExportFormat::kText;
  std::optional<std::string> output;            // file path; standard output when unset
  std::optional<double> latitude;               // degrees, north positive
  std::optional<double> longitude;              // degrees, east positive
  std::optional<std::string> zone;              // as given; checked when the zone is opened
  std::optional<std::int16_t> twilight;         // degrees below the horizon
  std::optional<std::vector<SkyEvent>> events;  // --events: the events of a calendar
  bool format_given = false;                    // --format was on the command line
  // Acting on events: --next EVENT, --wait EVENT, --offset, --poll.
  std::optional<SkyEvent> next, wait;
  std::optional<std::int64_t> event_offset;  // seconds added to the event
  bool poll = false;
  bool exit_status = false;  // --poll --exit-status: the sky as the exit status too
  bool run_missed = false;   // --wait --run-missed: a moment long past still ends in 0
};

struct CliParse {
  CliOptions options;
  std::string error;  // one line; empty when the command line is sound
  bool ok() const { return error.empty(); }
};

// What the completions offer for the value of an option.
enum class ValueKind {
  kFree,      // a number, an angle, an offset: nothing to offer
  kWords,     // the words of the option's docs
  kWordList,  // some of those words, separated by commas
  kFile,      // a file name
  kZone,      // a zone of the system's zone database, which the completion reads
};

// What the manual page and the completions say of an option beside its help
// text; they are made from the table when the program is built. Every field
// may be left out: the manual then shows the help text, zsh the help text as
// the description and value_name in lower case as the value's name.
struct OptionDocs {
  std::string manual = {};                      // the manual's entry: scdoc lines, no indent
  bool manual_with_next = false;                // the next row's entry describes this one too
  std::string_view value_word = {};             // the value's name in the manual and zsh
  std::string_view value_forms = {};            // zsh: how the value is written, after its name
  std::string summary = {};                     // zsh: a short description
  ValueKind value_kind = ValueKind::kFree;      // what the completions offer for the value
  std::vector<std::string> words = {};          // the words offered for kWords and kWordList
  std::vector<std::string_view> excludes = {};  // options zsh offers no more once this is given
  bool ends_run = false;                        // help, version: nothing is offered after it
};

// One long option: its name, its short form (help and version only),
// the name of its value in the help (empty for an option without a value),
// its help text, the handler that checks and stores the value (an empty
// return is success, anything else the fault, without the option's name),
// and what the manual page and the completions say of it.
struct OptionRow {
  std::string_view name;
  char short_name;              // 0 for none
  std::string_view value_name;  // empty for an option without a value
  std::string help;             // wrapped to the help's width when shown
  std::function<std::string(std::string_view value, CliOptions& options)> store;
  OptionDocs docs = {};
};

// Every long option, in the order of the help, the manual and the completions.
const std::vector<OptionRow>& cli_option_table();

// True when the arguments hold a long option ("--...") or exactly -h or -V
// (help and version, as GNU programs have them): the run then belongs to
// the command line for scripts, and the classic switches are not read.
bool has_script_option(std::span<const char* const> args);

// A screen run with a zone: the arguments hold --tz ZONE (or --tz=ZONE) and
// no other long option, nor -h or -V. Sets zone and rest (the arguments
// without it, for the classic switches) and returns true; false otherwise.
bool screen_zone_argument(std::span<const char* const> args, std::string& zone,
                          std::vector<const char*>& rest);

// Parses the arguments after the program's name.
CliParse parse_cli(std::span<const char* const> args);

// The --help text: every option, the exit statuses and a few examples,
// every line within kHelpColumns.
inline constexpr std::size_t kHelpColumns = 80;
std::string cli_help_text(std::string_view program_name);

// Value readers of the options, shared with the tests.
// Each returns an empty text on success, else what is wrong with the value.
std::string parse_date_argument(std::string_view text, DateArgument& out);
// The calendar date of a date argument when it is `today` on the zone's
// clock: the date itself, or today moved by the argument's days. Empty text
// on success, else what is wrong (a date outside the limits), naming the
// argument as the user wrote it.
std::string resolve_date(const DateArgument& argument, const CalendarDate& today,
                         CalendarDate& out);
std::string parse_angle(std::string_view text, bool latitude, double& out);
std::string parse_twilight(std::string_view text, std::int16_t& out);

// True for a date that exists in the Gregorian calendar within the limits.
bool date_in_range(const CalendarDate& date);

}  // namespace varnel
