/*
 * Holds the option table and reads a command line against it. parse_cli builds getopt_long's list
 * from the rows, hands each value to the store function of its row, and checks how the options
 * combine once the whole line has been read. Errors travel as text from the parsers through the
 * store functions to CliParse, and an empty text means success. The same rows give the help text
 * and, through cli_option_table, the documentation, so their order and wording show in all of
 * these. Dates counted from today stay unresolved until resolve_date is given today's date.
 */
#include "driver/cli_options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "astro/observer.h"
#include "text/shown_text.h"

namespace varnel {
namespace {

// getopt_long's value for the long option of row i is kFirstRowCode + i.
constexpr int kFirstRowCode = 1000;

// The words a date may be written with, counted in days from today.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 3> kDayWords = {
    {{"today", 0}, {"tomorrow", 1}, {"yesterday", -1}}};
// The twilight angles named by a word.
constexpr std::array<std::pair<std::string_view, std::int16_t>, 3> kNamedTwilights = {
    {{"civil", 6}, {"nautical", 12}, {"astronomical", 18}}};

// The first of each pair, as the completions offer them.
template <typename Pairs>
std::vector<std::string> first_words(const Pairs& pairs) {
  std::vector<std::string> words;
  for (const auto& pair : pairs) words.emplace_back(pair.first);
  return words;
}

// Keeps the order of kExportFormats, which is thus the order of the words in the format row.
std::vector<std::string> format_words() {
  std::vector<std::string> words;
  for (const ExportFormatName& format : kExportFormats) words.emplace_back(format.name);
  return words;
}

// Every event's name (sky_event_names() gives them separated by ", ").
std::vector<std::string> event_words() {
  std::vector<std::string> words;
  const std::string names = sky_event_names();
  // rest looks into names, so names must stay a local variable that outlives the loop.
  std::string_view rest = names;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(", ");
    words.emplace_back(rest.substr(0, comma));
    // The 2 steps over the comma and its blank. After the last name no separator is found, rest
    // becomes empty and the loop ends.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
  }
  return words;
}

// The names of the formats that pass the test, joined by separator.
template <typename Test>
std::string format_names(Test test, std::string_view separator) {
  std::string names;
  for (const ExportFormatName& format : kExportFormats) {
    if (!test(format)) continue;
    if (!names.empty()) names += separator;
    names += format.name;
  }
  return names;
}

// The list's entry of a format.
const ExportFormatName& format_named(ExportFormat format) {
  // The result is used without comparing it to the end, so every ExportFormat value needs its
  // entry in kExportFormats.
  return *std::find_if(kExportFormats.begin(), kExportFormats.end(),
                       [format](const ExportFormatName& entry) { return entry.format == format; });
}

// Parses into a local date and fills the slot on success alone, so a bad value leaves it as it
// was. An option given twice keeps the later value.
std::string store_date(std::string_view value, std::optional<DateArgument>& slot) {
  DateArgument date;
  std::string error = parse_date_argument(value, date);
  if (error.empty()) slot = date;
  return error;
}

// The slot takes the parser's result before the test, so an unknown name leaves it empty.
// parse_cli stops at the returned error.
std::string store_event(std::string_view value, std::optional<SkyEvent>& slot) {
  slot = parse_sky_event(value);
  if (slot) return {};
  return shown_value(value) + " is not an event (" + sky_event_names() + ")";
}

// Setting a flag cannot fail. The empty text lets the table's lambdas return the result as it is.
std::string store_flag(bool& flag) {
  flag = true;
  return {};
}

std::string store_format(std::string_view value, CliOptions& options) {
  for (const ExportFormatName& format : kExportFormats) {
    if (value == format.name) {
      options.format = format.format;
      // The default format is a value like the others, so format alone cannot tell whether the
      // user asked for it. This mark lets event_combination_error refuse even "--next dusk
      // --format text".
      options.format_given = true;
      return {};
    }
  }
  // The message names the formats for dates first and sets those that need --chart apart at the
  // end.
  return shown_value(value) + " is not a format (" +
         format_names([](const ExportFormatName& f) { return f.for_dates; }, ", ") + ", or " +
         format_names([](const ExportFormatName& f) { return !f.for_dates; }, " or ") +
         " with --chart)";
}

// Built at the first call and kept until the program ends, so row_named may return pointers into
// it and getopt_long may read its names. The position of a row matters twice: it gives the
// option's getopt code, and a row with manual_with_next shares the entry of the row right after
// it, so --from must stay directly before --to and --lat directly before --lon. A store function
// gets the value (empty for a flag) and returns an error text, empty on success.
const std::vector<OptionRow>& option_table() {
  static const std::vector<OptionRow> kRows = {
      {"help",
       'h',
       {},
       "this help, then exit",
       [](std::string_view, CliOptions& o) { return store_flag(o.help); },
       {.manual = "Show the options, the exit statuses and a few examples on standard\n"
                  "output and exit.",
        .summary = "show the options and exit",
        .ends_run = true}},
      {"version",
       'V',
       {},
       "the program's version, then exit",
       [](std::string_view, CliOptions& o) { return store_flag(o.version); },
       {.manual = "Show the version on standard output and exit.",
        .summary = "show the version and exit",
        .ends_run = true}},
      {"chart",
       0,
       {},
       "a chart of the year of --date or --from (or this year)",
       [](std::string_view, CliOptions& o) { return store_flag(o.chart); },
       {.manual = "Draw the year of *--date* or *--from* (default this year) at the site:\n"
                  "every date a column, the hours from its noon to the next noon down the\n"
                  "rows, daylight, twilight and darkness in three colours with the hours the\n"
                  "Moon is up laid over the night, month names, today and the dates the\n"
                  "clock changes. On a terminal it fills the width; a terminal narrower\n"
                  "than 80 columns gets a one-line message and status *74*. Its colours are\n"
                  "those the terminal database gives *TERM* (256, 16, or 8 with the bright\n"
                  "ones in bold; 256 with *COLORTERM* set to *truecolor* or *24bit*; none\n"
                  "for a type without colours or one the database does not know). With\n"
                  "*NO_COLOR*, without colours, or when the output is not a terminal it is\n"
                  "drawn in shades; a file or a pipe gets it in UTF-8, sized by *COLUMNS*\n"
                  "and *LINES* (at least 80 columns; 80 x 25 when unset). In a locale that is not\n"
                  "UTF-8 the terminal gets the ASCII look-alikes the screens use. *--format\n"
                  "svg --output* _file_ writes it as an SVG picture. F7 on the date-entry\n"
                  "screen shows the same chart of the year being entered.",
        .summary = "draw the year at a glance",
        .excludes = {"next", "wait", "poll"}}},
      {"date",
       0,
       "DATE",
       "one date: YYYY-MM-DD, MM-DD-YYYY, today, tomorrow, yesterday, or +Nd or -Nd "
       "(N days from today on the zone's clock)",
       [](std::string_view v, CliOptions& o) { return store_date(v, o.date); },
       {.manual = "One date: *2027-03-14*, *03-14-2027*, *today* (the date on the zone's\n"
                  "clock now), *tomorrow*, *yesterday*, or *+*_N_*d* or *-*_N_*d* for _N_\n"
                  "days after or before today.",
        .value_forms = "(YYYY-MM-DD, MM-DD-YYYY, today, +Nd, -Nd)",
        .summary = "one date",
        .value_kind = ValueKind::kWords,
        .words = first_words(kDayWords),
        .excludes = {"from", "to"}}},
      {"from",
       0,
       "DATE",
       "first date of a range (with --to), written as for --date",
       [](std::string_view v, CliOptions& o) { return store_date(v, o.from); },
       {.manual_with_next = true,
        .summary = "first date of a range",
        .value_kind = ValueKind::kWords,
        .words = first_words(kDayWords),
        .excludes = {"date"}}},
      {"to",
       0,
       "DATE",
       "last date of a range, included",
       [](std::string_view v, CliOptions& o) { return store_date(v, o.to); },
       {.manual = "An inclusive range of dates, each written as for *--date*.",
        .summary = "last date of a range",
        .value_kind = ValueKind::kWords,
        .words = first_words(kDayWords),
        .excludes = {"date"}}},
      {"format",
       0,
       "FORMAT",
       "text (default), json (JSON Lines), csv, ics (iCalendar); svg for --chart",
       store_format,
       {.manual = "*text* (a table, the default), *json* (JSON Lines, one object per date),\n"
                  "*csv* (one header row, one row per date) or *ics* (an iCalendar file\n"
                  "with one event for each rising, setting and twilight); with *--chart*,\n"
                  "*text* (the terminal) or *svg* (a standalone SVG picture). Each\n"
                  "iCalendar event is an instant (*DURATION:PT0S*) with the site as a\n"
                  "*LOCATION* (*40.7128° N, 74.0060° W*), and the calendar is named after\n"
                  "the site (*VARNEL sky events, ...*). An event's UID is made from the\n"
                  "date, the event and the site rounded to 4 decimals (about 10 m), so a\n"
                  "range imported again, even with the site typed another way\n"
                  "(*40:42:46N* or *40.712778*), replaces its events instead of doubling\n"
                  "them. A date with none of the chosen events (a polar day or night) is\n"
                  "one all-day event naming the state of the Sun, the twilight or the\n"
                  "Moon. Every format writes the site rounded to 4 decimals.\n"
                  "\n"
                  "Every crossing of the date is exported, also a second sunset near the\n"
                  "poles or a twilight that ends without beginning again: JSON lists them\n"
                  "in *rises*, *sets*, *begins* and *ends*, CSV in the last columns of the\n"
                  "row, the text table after the states, iCalendar as one event each. A\n"
                  "time is the crossing rounded to the minute, on the date whose clock\n"
                  "shows that minute (one the screen shows at 24:00 is the next date's\n"
                  "00:00); a date the zone skips has the state *skipped_date* and no\n"
                  "events.\n"
                  "\n"
                  "The *text* table is about 250 columns wide (*less -S* shows it): two\n"
                  "header lines (site, zone, twilight angle), the column names, then one\n"
                  "line a date: *Date*, *Day* (weekday), *JD* (Julian day number),\n"
                  "*Offset* (the zone's offset and abbreviation on the date), *Sunrise*\n"
                  "and its azimuth *Azi*, *Sunset* and *Azi*, *TwBegin* and *TwEnd*\n"
                  "(morning twilight begins, evening twilight ends), *Dark* (hours of\n"
                  "darkness), *EqTime* (equation of time), *SunRA* (h:mm) and *SunDec*\n"
                  "(degrees), the first *Moonrise* and *Moonset* each with *Azi*, *MoonRA*\n"
                  "and *MoonDec*, *Age* (days), *Phase*, *Colong* (colongitude) and\n"
                  "*States* (each search's state, then a second moonrise or moonset when\n"
                  "there is one). A time at another offset than the date's carries its\n"
                  "abbreviation; *--* marks an event that does not happen.",
        .summary = "output format",
        .value_kind = ValueKind::kWords,
        .words = format_words()}},
      {"output",
       0,
       "FILE",
       "write to FILE (replaced whole; - is standard output)",
       [](std::string_view v, CliOptions& o) {
         // "--output=" reaches this point as a given but empty value, because getopt_long refuses
         // a value only when it is missing altogether.
         if (v.empty()) return std::string("the file name is empty");
         // Just the name is kept here; parsing opens no file, so a later error on the command line
         // leaves the disk as it was.
         o.output = std::string(v);
         return std::string();
       },
       {.manual = "Write to _file_ instead of standard output (*-* is standard output). A\n"
                  "regular file is written beside its final name and renamed into place, so\n"
                  "a failed or interrupted run leaves the old file (or none), never half a\n"
                  "file; it keeps its mode and, where the user may give it, its owner. A\n"
                  "symbolic link stays: the file it ends at is replaced. A file with other\n"
                  "hard links is rewritten in place, so all its names keep sharing it.\n"
                  "Standard output by any name (*/dev/stdout*), a terminal, a device or a\n"
                  "FIFO is written directly, never replaced. A signal before the file is in\n"
                  "place ends the run and keeps the old file; once it is in place the run\n"
                  "ends with status 0. The temporary file of a killed run is removed by the\n"
                  "next export to the same file. The configuration file is refused.",
        .summary = "write to a file",
        .value_kind = ValueKind::kFile}},
      {"lat",
       0,
       "ANGLE",
       "latitude: signed degrees or D:M[:S] with N or S",
       [](std::string_view v, CliOptions& o) {
         double value = 0;
         // true selects the latitude rules of parse_angle: a limit of 90 degrees and the suffixes
         // N and S.
         std::string error = parse_angle(v, true, value);
         if (error.empty()) o.latitude = value;
         return error;
       },
       {.manual_with_next = true,
        .value_word = "latitude",
        .summary = "latitude in degrees, north positive"}},
      {"lon",
       0,
       "ANGLE",
       "longitude: signed degrees (east positive) or D:M[:S] with E or W",
       [](std::string_view v, CliOptions& o) {
         double value = 0;
         // false selects the longitude rules: a limit of 180 degrees and the suffixes E and W.
         std::string error = parse_angle(v, false, value);
         if (error.empty()) o.longitude = value;
         return error;
       },
       {.manual = "The site, in signed decimal degrees (north and east positive) or as\n"
                  "degrees:minutes[:seconds] with an optional N, S, E or W suffix. No\n"
                  "configuration file is needed then. Without *--tz* (and without a kept\n"
                  "zone) the site is in the system's zone: that of *TZ*, else the zone\n"
                  "_/etc/localtime_ links to, else that file, else UTC.",
        .value_word = "longitude",
        .summary = "longitude in degrees, east positive"}},
      {"tz",
       0,
       "ZONE",
       "zone name or fixed offset (Europe/London, +05:45, UTC-3)",
       [](std::string_view v, CliOptions& o) {
         // Emptiness is the one thing tested here. Whether the name or offset stands for a zone is
         // left to whoever uses options.zone.
         if (v.empty()) return std::string("the zone is empty");
         o.zone = std::string(v);
         return std::string();
       },
       {.manual = "A zone of the system's time zone database, such as *Europe/London* or\n"
                  "*America/New_York*, or a fixed offset such as *+05:45* or *UTC-3*. Each\n"
                  "time carries the offset in effect at its own instant, and a changeover\n"
                  "date holds the events of its own 23 or 25 hours. Given alone beside\n"
                  "the classic switches (*varnel --tz Europe/London /L*), it starts the\n"
                  "screens with each date's results at that zone's offset, and the\n"
                  "date-entry screen names the zone. A line\n"
                  "*tz=*_zone_ after the numbers of the configuration file (the setup's\n"
                  "Zone name) keeps a zone for every run, the screens' included; *--tz*\n"
                  "wins over it.",
        .summary = "time zone name or fixed offset",
        .value_kind = ValueKind::kZone}},
      {"twilight",
       0,
       "ANGLE",
       "5..25 degrees, or civil, nautical, astronomical (18)",
       [](std::string_view v, CliOptions& o) {
         std::int16_t angle = 0;
         std::string error = parse_twilight(v, angle);
         if (error.empty()) o.twilight = angle;
         return error;
       },
       {.manual = "The twilight angle: 5 to 25 degrees, or *civil* (6), *nautical* (12) or\n"
                  "*astronomical* (18, the default).",
        .summary = "twilight angle",
        .value_kind = ValueKind::kWords,
        .words = first_words(kNamedTwilights)}},
      {"events",
       0,
       "EVENT,...",
       "only these events in --format ics (names as for --next, comma-separated; default all)",
       [](std::string_view v, CliOptions& o) {
         // The names gather in a local list that replaces o.events after the last one has been
         // recognised. A second --events therefore replaces the first list and does not add to it.
         std::vector<SkyEvent> events;
         // The <= gives the piece after a trailing comma its turn. In "dawn,dusk" (9 characters)
         // the commas are taken at 4 and, by min, at 9; start becomes 10 and the loop ends. In
         // "dawn," start becomes 5, equal to the size, and the empty name goes to parse_sky_event
         // like the others.
         for (std::size_t start = 0; start <= v.size();) {
           const std::size_t comma = std::min(v.find(',', start), v.size());
           const std::string_view name = v.substr(start, comma - start);
           const std::optional<SkyEvent> event = parse_sky_event(name);
           if (!event) return shown_value(name) + " is not an event (" + sky_event_names() + ")";
           events.push_back(*event);
           start = comma + 1;
         }
         o.events = std::move(events);
         return std::string();
       },
       {.manual = "Only these events in the iCalendar file of *--format ics*, named as for\n"
                  "*--next*: *sunrise*, *sunset*, *dawn* or *darkness-end* (twilight\n"
                  "begins), *dusk* or *darkness-start* (twilight ends), *moonrise* and\n"
                  "*moonset* (with a date's second one). Without it every event is there.",
        .value_word = "events",
        .summary = "only these events in the iCalendar file",
        .value_kind = ValueKind::kWordList,
        .words = event_words()}},
      {"next",
       0,
       "EVENT",
       "print the next EVENT as local time: " + sky_event_names(),
       [](std::string_view v, CliOptions& o) { return store_event(v, o.next); },
       {.manual = "Print the next _event_ after now (or after the start of *--date*) as\n"
                  "local ISO 8601 time with its offset, for example\n"
                  "*2027-03-14T07:42-04:00*, and exit. The search goes ahead day by day for\n"
                  "up to " +
                  std::to_string(kMostDaysAhead) +
                  " days; at a polar site in summer *--next sunset* gives the day\n"
                  "the Sun first sets again. The events are *sunrise*, *sunset*, *dawn*\n"
                  "(morning twilight begins), *dusk* (evening twilight ends), *moonrise*,\n"
                  "*moonset*, and *darkness-start* and *darkness-end*, the Sun going below\n"
                  "the twilight angle and coming back above it: the same moments as dusk\n"
                  "and dawn, also where the dark lasts for months. The answer is the first\n"
                  "such event that the exports of the date and the dates after it hold, to\n"
                  "the minute, with the offset in effect at that moment.",
        .summary = "print the next event",
        .value_kind = ValueKind::kWords,
        .words = event_words(),
        .excludes = {"wait", "poll"}}},
      {"wait",
       0,
       "EVENT",
       "sleep until the next EVENT (from --date, else now)",
       [](std::string_view v, CliOptions& o) { return store_event(v, o.wait); },
       {.manual = "Sleep until the next _event_ (as found by *--next*, from now or from\n"
                  "the start of *--date*) and exit 0; nothing is written to standard\n"
                  "output. The wait\n"
                  "is on the wall clock towards a fixed moment, so a suspended machine or a\n"
                  "change of the clock does not stretch it: when the moment has passed on\n"
                  "waking, the program ends at once. When standard error is a terminal, the\n"
                  "moment waited for is shown there. A moment that passed more than " +
                  std::to_string(kMissedGraceSeconds) +
                  "\n"
                  "seconds before the wait ends (a *--date* in the past, a machine that\n"
                  "slept through it) is refused: one line on standard error and status\n" +
                  std::to_string(kExitMissed) +
                  ", so that a task after *&&* does not run late. Up to " +
                  std::to_string(kMissedGraceSeconds) +
                  " seconds late,\n"
                  "the wait ends in 0.",
        .summary = "wait for the next event",
        .value_kind = ValueKind::kWords,
        .words = event_words(),
        .excludes = {"next", "poll", "from", "to"}}},
      {"offset",
       0,
       "OFFSET",
       "shift the event of --next or --wait: " + std::string(kEventOffsetForms),
       [](std::string_view v, CliOptions& o) {
         // The slot is assigned before it is tested, so a text that is no offset leaves it empty
         // and the error below ends the parse.
         o.event_offset = parse_event_offset(v);
         if (o.event_offset) return std::string();
         return shown_value(v) + " is not an offset (" + std::string(kEventOffsetForms) + ")";
       },
       {.manual = "Shift the event of *--next* or *--wait* by less than 24 hours, earlier\n"
                  "with *-*, later with *+* or no sign: _HH_*:*_MM_ or _H_*:*_MM_, either\n"
                  "with *:*_SS_ (*-00:15*, *-0:15*, *-00:15:30*); a count of minutes\n"
                  "(*-15*); or counts with the units *h*, *m* and *s* in that order\n"
                  "(*-15m*, *90s*, *1h30m*). With seconds, *--next* writes the time to\n"
                  "the second.",
        .value_forms = "(+-HH:MM[:SS], -15m, 90s, 1h30m)",
        .summary = "shift the event"}},
      {"run-missed",
       0,
       {},
       "with --wait: exit 0 at once when the moment passed more than " +
           std::to_string(kMissedGraceSeconds) + " s ago (else status " +
           std::to_string(kExitMissed) + ")",
       [](std::string_view, CliOptions& o) { return store_flag(o.run_missed); },
       {.manual = "With *--wait*: end in 0 even when the moment passed more than " +
                  std::to_string(kMissedGraceSeconds) +
                  "\n"
                  "seconds ago.",
        .summary = "go on even when the awaited moment is long past",
        .excludes = {"next", "poll", "exit-status"}}},
      {"poll",
       0,
       {},
       "print day, twilight or night for the present moment",
       [](std::string_view, CliOptions& o) { return store_flag(o.poll); },
       {.manual = "Print *day* (the Sun is up), *twilight* (it is down, but less than the\n"
                  "twilight angle below the horizon) or *night* for the present moment at\n"
                  "the site, with the chosen twilight angle, and exit 0.",
        .summary = "print day, twilight or night",
        .excludes = {"next", "wait"}}},
      {"exit-status",
       0,
       {},
       "with --poll: exit " + std::to_string(kExitPollDay) + " for day, " +
           std::to_string(kExitPollNight) + " for night, " + std::to_string(kExitPollTwilight) +
           " for twilight",
       [](std::string_view, CliOptions& o) { return store_flag(o.exit_status); },
       {.manual = "With *--poll*: exit *" + std::to_string(kExitPollDay) + "* for day, *" +
                  std::to_string(kExitPollNight) + "* for night and *" +
                  std::to_string(kExitPollTwilight) +
                  "* for twilight\n"
                  "(the word is printed too), as scripts that test the status expect.",
        .summary = "exit with the sky as status: " + std::to_string(kExitPollDay) + " day, " +
                   std::to_string(kExitPollNight) + " night, " + std::to_string(kExitPollTwilight) +
                   " twilight",
        .excludes = {"next", "wait", "run-missed"}}},
  };
  return kRows;
}

}  // namespace

// Hands out the table itself, not a copy, so the reference stays valid until the program ends.
const std::vector<OptionRow>& cli_option_table() { return option_table(); }

namespace {

// The row whose option the user wrote as --name (whole or a unique
// abbreviation, as getopt_long reads it); sets ambiguous to the candidates
// when the abbreviation fits several.
const OptionRow* row_named(std::string_view name, std::vector<const OptionRow*>& ambiguous) {
  ambiguous.clear();
  for (const OptionRow& row : option_table()) {
    // A whole name wins at once, whatever candidates have been gathered, so an option whose name
    // begins another's can still be reached.
    if (row.name == name) return &row;
    // "--fr" fits --from alone, while "--f" fits --from and --format. The test for an empty name
    // keeps a bare "--=" from fitting every row.
    if (!name.empty() && row.name.substr(0, name.size()) == name) ambiguous.push_back(&row);
  }
  if (ambiguous.size() == 1) {
    const OptionRow* only = ambiguous.front();
    // Cleared so that a list with entries beside a null result means just one thing to the caller:
    // the abbreviation is ambiguous.
    ambiguous.clear();
    return only;
  }
  if (ambiguous.size() < 2) ambiguous.clear();
  return nullptr;
}

// The message for a word getopt_long refused: word is the argument the
// scan was at, short_option the character of a short option it did not
// know (0 for a long option), missing_value true when the option's value
// is missing.
std::string option_fault(std::string_view word, int short_option, bool missing_value) {
  // A short option may sit inside a cluster. For "-hx" getopt_long reads h, then refuses x while
  // still at the same word, and the message names -x in -hx. For "-x" alone the word equals the
  // option and is not repeated.
  if (short_option != 0 || word.rfind("--", 0) != 0) {
    const std::string option = {'-', static_cast<char>(short_option)};
    std::string text = "unknown option " + shown_value(option);
    if (word != option) text += " in " + shown_value(word);
    return text + " (see --help)";
  }
  std::string_view name = word.substr(2);
  // Cuts off a value written with the option: "--dat=today" is looked up as "dat".
  name = name.substr(0, name.find('='));
  std::vector<const OptionRow*> candidates;
  // getopt_long tells that it refused the word but not why, so the name is looked up once more by
  // the same rules of abbreviation to tell ambiguous, known and unknown names apart.
  const OptionRow* row = row_named(name, candidates);
  if (row == nullptr && !candidates.empty()) {
    std::string names;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      // Nothing goes before the first name, "or" before the last and a comma before those between,
      // so "--f" asks "--from or --format?".
      names += i == 0 ? "" : i + 1 == candidates.size() ? " or " : ", ";
      names += "--" + std::string(candidates[i]->name);
    }
    return "ambiguous option " + shown_value(std::string("--") + std::string(name)) + ": " + names +
           "?";
  }
  if (row != nullptr) {
    const std::string option = "--" + std::string(row->name);
    // A known option is refused for one of two reasons: its value is missing, or it is a flag and
    // was given one, as in "--help=1".
    if (missing_value) return option + " needs a value";
    if (row->value_name.empty()) return option + " takes no value";
  }
  return "unknown option " + shown_value(std::string("--") + std::string(name)) + " (see --help)";
}

// Reads a whole unsigned number; false when the text is not only digits.
bool whole_number(std::string_view text, int& out) {
  // Nine digits make at most 999999999, which fits a 32-bit int. With the digits checked below,
  // from_chars cannot fail, so its result needs no test. On false, out keeps its value.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  std::from_chars(text.data(), text.data() + text.size(), out);
  return true;
}

// Reads a decimal number without sign: digits with at most one point.
bool unsigned_decimal(std::string_view text, double& out) {
  // from_chars takes a leading minus by itself, so signs are turned away first; parse_angle has
  // already removed the one sign it allows.
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
  // The end pointer must reach the end of the text, which refuses "12x", and isfinite refuses
  // "inf" and "nan", which from_chars reads as numbers. The fixed format leaves out exponents, so
  // "1e2" stops at the e.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

// "1800-01-01 .. 2200-12-31".
std::string date_limits() {
  return std::to_string(kFirstYear) + "-01-01 .. " + std::to_string(kLastYear) + "-12-31";
}

// What --next, --wait, --poll and --offset cannot go with; empty when the
// combination is sound.
std::string event_combination_error(const CliOptions& o) {
  // When several actions are given the first in this order is picked, but the count below then
  // refuses the line, so the later messages name the single action present.
  const char* action = o.next ? "--next" : o.wait ? "--wait" : o.poll ? "--poll" : nullptr;
  if (action == nullptr) {
    // These three options modify an action. Without any action each is refused with the name of
    // the one it needs.
    if (o.event_offset) return "--offset needs --next or --wait";
    if (o.exit_status) return "--exit-status needs --poll";
    if (o.run_missed) return "--run-missed needs --wait";
    return {};
  }
  if (int(o.next.has_value()) + int(o.wait.has_value()) + int(o.poll) > 1) {
    return "--next, --wait and --poll cannot be combined";
  }
  const std::string with = std::string(action) + " cannot be combined with ";
  // --date passes with --next and --wait, where it sets the start of the search. A range has no
  // such meaning for any action.
  if (o.from || o.to) return with + (o.from ? "--from" : "--to");
  if (o.date && o.poll) return with + "--date (it names the present moment)";
  // Tests format_given and not the format, so that writing out the default is refused as well.
  if (o.format_given) return with + "--format";
  if (o.output) return with + "--output";
  if (o.poll && o.event_offset) return with + "--offset";
  // An action is present at this point, so this catches "--next dusk --exit-status", and the next
  // line catches --run-missed beside --next or --poll.
  if (o.exit_status && !o.poll) return "--exit-status needs --poll";
  if (o.run_missed && !o.wait) return "--run-missed needs --wait";
  return {};
}

}  // namespace

bool date_in_range(const CalendarDate& d) {
  // The year is tested first, so is_valid_date sees years within the limits only. 2027-02-29 has a
  // good year and fails there.
  return d.year >= kFirstYear && d.year <= kLastYear && astro::is_valid_date(d);
}

std::string parse_date_argument(std::string_view text, DateArgument& out) {
  // out is reset and given the text before anything is checked, so the argument can later be
  // quoted as the user typed it. After an error it holds no usable date.
  out = DateArgument{};
  out.text = std::string(text);
  // Relative to today: the words, or +Nd / -Nd.
  for (const auto& [word, days] : kDayWords) {
    if (text == word) {
      out.days_from_today = days;
      return {};
    }
  }
  // Three characters are the least: a sign, one digit and the d. A calendar date ends in a digit
  // and so does not come this way.
  if (text.size() >= 3 && (text.front() == '+' || text.front() == '-') && text.back() == 'd') {
    int days = 0;
    // Six digits reach past either end of the dates the program computes.
    const std::string_view digits = text.substr(1, text.size() - 2);
    // whole_number takes digits alone, so a second sign as in "+-5d" is refused here.
    if (digits.size() > 6 || !whole_number(digits, days)) {
      return shown_value(text) + " is not a date (+Nd or -Nd: N whole days)";
    }
    // The count is stored without a check against the date limits, because that needs today's
    // date; resolve_date makes the check.
    out.days_from_today = text.front() == '-' ? -days : days;
    return {};
  }
  const std::string forms = " (YYYY-MM-DD, MM-DD-YYYY, today, tomorrow, yesterday, +Nd or -Nd)";
  // YYYY-MM-DD, or MM-DD-YYYY as the date-entry screen and the printouts write it.
  std::array<std::string_view, 3> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The first two parts end at a dash and the third takes all that remains. Further dashes thus
    // land in the third part: "2027-03-14-1" leaves "14-1", which has the wrong length, and
    // "03-14-2-27" leaves "2-27", which has the right length but is not all digits.
    const std::size_t dash = i < 2 ? text.find('-', start) : text.size();
    if (dash == std::string_view::npos) return shown_value(text) + " is not a date" + forms;
    parts[i] = text.substr(start, dash - start);
    start = dash + 1;
  }
  CalendarDate date;
  // The lengths alone tell the two orders apart: 4-2-2 is year first, 2-2-4 is month first.
  // "2027-3-14" fits neither, so numbers stays false and the text is refused.
  const bool iso = parts[0].size() == 4 && parts[1].size() == 2 && parts[2].size() == 2;
  const bool classic = parts[0].size() == 2 && parts[1].size() == 2 && parts[2].size() == 4;
  bool numbers = false;
  if (iso) {
    numbers = whole_number(parts[0], date.year) && whole_number(parts[1], date.month) &&
              whole_number(parts[2], date.day);
  } else if (classic) {
    numbers = whole_number(parts[0], date.month) && whole_number(parts[1], date.day) &&
              whole_number(parts[2], date.year);
  }
  if (!numbers) return shown_value(text) + " is not a date" + forms;
  // The year is checked apart from the rest to give the fitting message: 1799-01-01 is outside the
  // limits, while 2027-02-30 does not exist.
  if (date.year < kFirstYear || date.year > kLastYear)
    return shown_value(text) + " is outside " + date_limits();
  if (!date_in_range(date)) return shown_value(text) + " does not exist";
  out.date = date;
  return {};
}

std::string resolve_date(const DateArgument& argument, const CalendarDate& today,
                         CalendarDate& out) {
  if (!argument.relative()) {
    // A calendar date was held against the limits when parse_date_argument read it and is passed
    // on as it is.
    out = argument.date;
    return {};
  }
  // Going through the day count carries the sum over months and years: one day after 2027-02-28 is
  // 2027-03-01.
  const CalendarDate date =
      date_of_days_since_1970(days_since_1970(today) + *argument.days_from_today);
  // Checked here because the result depends on today. The message quotes the argument and gives
  // today's date, so the user can see how the limit was passed; out is not changed.
  if (!date_in_range(date)) {
    return shown_value(argument.text) + " is outside " + date_limits() + " (today is " +
           iso_date_text(today) + ")";
  }
  out = date;
  return {};
}

// Takes the sign from the front and the letter from the end, splits the rest at its colons and
// adds the parts up. 40:42:46N gives 40 + 42/60 + 46/3600 = 40.712778, and 74:00:22W gives
// -74.006111. out is set on success alone.
std::string parse_angle(std::string_view text, bool latitude, double& out) {
  const std::string shown = shown_value(text);
  const double limit = latitude ? 90 : 180;
  std::string_view rest = text;
  // 0 stands for no sign written, which must differ from a written plus: "40S" is a southern
  // latitude, while "+40S" contradicts itself.
  int sign = 0;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    sign = rest.front() == '-' ? -1 : 1;
    rest.remove_prefix(1);
  }
  int suffix = 0;
  if (!rest.empty()) {
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(rest.back())));
    const std::string_view positive = latitude ? "N" : "E";
    const std::string_view negative = latitude ? "S" : "W";
    if (last == positive[0]) suffix = 1;
    if (last == negative[0]) suffix = -1;
    // A letter of the other axis is caught before the number is read, so swapped latitude and
    // longitude get a message that says so and not merely that the text is no angle.
    if (last == (latitude ? 'E' : 'N') || last == (latitude ? 'W' : 'S')) {
      return shown + " has the suffix of a " + (latitude ? "longitude" : "latitude");
    }
    if (suffix != 0) rest.remove_suffix(1);
  }
  // Sign and letter may both be present when they agree. "-74W" is -74: the letter confirms the
  // minus and does not turn it round.
  if (sign != 0 && suffix != 0 && sign != suffix) {
    return shown + ": the sign and the " + (latitude ? "N/S" : "E/W") + " suffix disagree";
  }
  // Degrees, or degrees:minutes[:seconds] with whole degrees and minutes
  // below 60 (seconds below 60 too, with decimals allowed on the last part).
  std::array<double, 3> parts{};
  std::size_t count = 0;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view part = rest.substr(0, colon);
    // The count is tested before parts is indexed, so a fourth part is refused without writing
    // past the array. An empty part, as in "40::5", fails in unsigned_decimal.
    if (count == parts.size() || !unsigned_decimal(part, parts[count])) {
      return shown + " is not an angle (signed degrees, or D:M[:S] with " +
             (latitude ? "N or S)" : "E or W)");
    }
    ++count;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  // The last part is left out of the loop: "40:42.5" passes, "40.5:30" does not.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (parts[i] != std::floor(parts[i])) {
      return shown + ": only the last part of D:M:S may have decimals";
    }
  }
  // Starts at the minutes, since the degrees are bounded by the limit below.
  for (std::size_t i = 1; i < count; ++i) {
    if (parts[i] >= 60) return shown + ": minutes and seconds must be below 60";
  }
  // Parts that were not written are still 0 from the array's initialisation, so the same sum
  // serves all three forms.
  const double magnitude = parts[0] + parts[1] / 60 + parts[2] / 3600;
  // The limit itself is allowed: 90 passes as a latitude, 90:00:01 does not.
  if (magnitude > limit) {
    return shown + " is outside -" + std::to_string(static_cast<int>(limit)) + " .. " +
           std::to_string(static_cast<int>(limit)) + " degrees";
  }
  // The sign is applied to the finished sum. Put on the degrees it would be lost for "-0:30",
  // whose degrees are 0; this way the result is -0.5.
  out = (sign != 0 ? sign : (suffix != 0 ? suffix : 1)) * magnitude;
  return {};
}

std::string parse_twilight(std::string_view text, std::int16_t& out) {
  // The words are compared exactly, so "Civil" goes on to the number test and is refused there.
  for (const auto& [name, angle] : kNamedTwilights) {
    if (text == name) {
      out = angle;
      return {};
    }
  }
  int angle = 0;
  // The range is checked while the angle is still an int, before it is narrowed to 16 bits.
  // whole_number takes neither signs nor decimals, so "+18" and "18.5" are refused.
  if (!whole_number(text, angle) || !astro::twilight_angle_valid(angle)) {
    return shown_value(text) +
           " is not a twilight angle (whole degrees 5 to 25, civil, nautical or astronomical)";
  }
  out = static_cast<std::int16_t>(angle);
  return {};
}

namespace {

// -h and -V as GNU programs have them; any other short word is a classic
// switch ("-N", "-12").
bool is_short_help_or_version(std::string_view arg) { return arg == "-h" || arg == "-V"; }

// Adds text to out wrapped at word boundaries within kHelpColumns, the first
// line after `first` (already in out on that line), the others indented by
// indent blanks.
void append_wrapped(std::string& out, std::size_t first, std::string_view text,
                    std::size_t indent) {
  // column counts what is already on the line, which is why the caller passes the width of the
  // text it has put there.
  std::size_t column = first;
  bool line_start = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // A word goes on the line while column, one blank and its length stay within kHelpColumns. At
    // the start of a line the test is skipped: a word longer than the line is written as it is,
    // since a further break would gain no room.
    if (!line_start && column + 1 + word.size() > kHelpColumns) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      line_start = true;
    }
    if (!line_start) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_start = false;
  }
  // The line break is added for an empty text too, so the caller can go straight on with its next
  // line.
  out += '\n';
}

}  // namespace

// Looks at the raw arguments without getopt_long, so any word that starts with two dashes counts,
// known or not, even the value of another option. -h and -V must stand alone: "-hV" does not
// count, and neither does a classic switch such as "-N".
bool has_script_option(std::span<const char* const> args) {
  for (const char* arg : args) {
    if (arg == nullptr) continue;
    if ((arg[0] == '-' && arg[1] == '-') || is_short_help_or_version(arg)) return true;
  }
  return false;
}

// Succeeds when --tz appears once and no other word outside its value starts with two dashes: "/L
// --tz Europe/London" gives the zone and leaves "/L" in rest. zone and rest may have been changed
// even when the result is false, so they count only after true. rest holds the caller's own
// pointers, not copies.
bool screen_zone_argument(std::span<const char* const> args, std::string& zone,
                          std::vector<const char*>& rest) {
  bool found = false;
  rest.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i] != nullptr ? args[i] : "";
    if (is_short_help_or_version(arg)) return false;
    if (arg.rfind("--", 0) != 0) {
      // The pointer is passed on as it came, so a null argument stays null in rest.
      rest.push_back(args[i]);
    } else if (!found && arg.rfind("--tz=", 0) == 0) {
      zone = std::string(arg.substr(5));
      found = true;
    } else if (!found && arg == "--tz" && i + 1 < args.size()) {
      zone = args[++i];
      found = true;
    } else {
      // Reached by any other long option, a second --tz and abbreviations of it. All of these are
      // left to the full parse.
      return false;
    }
  }
  return found;
}

// Works in three stages: it builds getopt_long's inputs from the table, scans the words and stores
// their values, then checks the combination. The first error ends the work, and options may then
// be partly filled, so the caller must look at error before using them.
CliParse parse_cli(std::span<const char* const> args) {
  const std::vector<OptionRow>& rows = option_table();
  std::vector<option> long_options;
  // "+": stop at the first word that is not an option (it is reported below),
  // ":": a missing value is told apart from an unknown option.
  std::string short_options = "+:";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // getopt_long reads the name as a C string, so a row's name must end in a null, as the table's
    // string literals do. The code is the row's index plus 1000 (--help is 1000, --version 1001),
    // above every character, so long and short options cannot be confused.
    long_options.push_back({rows[i].name.data(),
                            rows[i].value_name.empty() ? no_argument : required_argument, nullptr,
                            static_cast<int>(i) + kFirstRowCode});
    // The letter is added without a colon and so takes no value, in keeping with
    // option_docs_fault, which refuses a short name on a row with a value.
    if (rows[i].short_name != 0) short_options += rows[i].short_name;
  }
  // getopt_long finds the end of the list by this entry of zeros.
  long_options.push_back({nullptr, 0, nullptr, 0});

  // getopt_long wants a mutable argv with the program's name first.
  std::vector<std::string> storage = {"varnel"};
  for (const char* arg : args) storage.emplace_back(arg != nullptr ? arg : "");
  std::vector<char*> argv;
  // The pointers are taken after storage has its final size. Growing the vector could move the
  // strings and leave the pointers behind.
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  CliParse parse;
  // Silences getopt_long's own messages, since the error goes back to the caller as text. optind,
  // optarg and optopt are globals as well, so two parses must not run at the same time.
  opterr = 0;
  optind = 0;  // glibc: start a fresh scan
  const int argc = static_cast<int>(storage.size());
  while (true) {
    // The word the next option is read from: a new one, or the rest of a
    // cluster of short options (optind moves past a cluster at its end).
    const std::size_t word = static_cast<std::size_t>(optind == 0 ? 1 : optind);
    int index = -1;
    const int code =
        getopt_long(argc, argv.data(), short_options.c_str(), long_options.data(), &index);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      // optopt is a short option's character, or the code of a long one.
      const int short_option = optopt > 0 && optopt < 128 ? optopt : 0;
      parse.error = option_fault(word < storage.size() ? storage[word] : std::string(),
                                 short_option, code == ':');
      return parse;
    }
    // The size of the table stands for "no row found".
    std::size_t row = rows.size();
    if (code >= kFirstRowCode) {
      row = static_cast<std::size_t>(code - kFirstRowCode);
    } else {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].short_name == code) row = i;
      }
    }
    if (row == rows.size()) {
      parse.error = option_fault(storage[word], code, false);
      return parse;
    }
    // optarg is null for a flag, whose store function then gets an empty value.
    const std::string value = optarg != nullptr ? optarg : "";
    const std::string error = rows[row].store(value, parse.options);
    if (!error.empty()) {
      // Names the option in full, even when the user abbreviated it.
      parse.error = "--" + std::string(rows[row].name) + ": " + error;
      return parse;
    }
  }
  // The scan stops at the first word that is no option, so whatever follows it has not been read.
  // The first such word is the one reported.
  if (optind < argc) {
    parse.error = "unexpected argument " + shown_value(storage[static_cast<std::size_t>(optind)]) +
                  " (the switches /N /P ... cannot be mixed with long options)";
    return parse;
  }

  const CliOptions& o = parse.options;
  // Help and version are answered even when the rest does not fit together, as in "--help --from
  // today". Values that could not be read have already ended the parse above.
  if (o.help || o.version) return parse;
  // The checks form one chain, so one message is reported at a time, the earliest that applies.
  // Later branches lean on earlier ones: past the next test, from and to are either both present
  // or both absent.
  if (o.date && (o.from || o.to)) {
    parse.error = "--date cannot be combined with --from/--to";
  } else if (o.from.has_value() != o.to.has_value()) {
    parse.error = o.from ? "--from needs --to" : "--to needs --from";
  } else if (!o.chart && !format_named(o.format).for_dates) {
    parse.error = "--format " + std::string(format_named(o.format).name) + " needs --chart";
  } else if (o.chart && !format_named(o.format).for_chart) {
    parse.error = "--chart is drawn as " +
                  format_names([](const ExportFormatName& f) { return f.for_chart; }, " or ");
  } else if (o.latitude.has_value() != o.longitude.has_value()) {
    parse.error = o.latitude ? "--lat needs --lon" : "--lon needs --lat";
  } else if (std::string error = event_combination_error(o); !error.empty()) {
    parse.error = error;
  } else if (o.from && o.from->relative() == o.to->relative()) {
    // Two dates of the calendar, or two counted from the same today: in order
    // whatever today is. A mixed pair is checked when today is known.
    const bool reversed = o.from->relative()
                              ? *o.from->days_from_today > *o.to->days_from_today
                              : std::tie(o.from->date.year, o.from->date.month, o.from->date.day) >
                                    std::tie(o.to->date.year, o.to->date.month, o.to->date.day);
    if (reversed) {
      parse.error = "--from " +
                    (o.from->relative() ? shown_value(o.from->text) : iso_date_text(o.from->date)) +
                    " is after --to " +
                    (o.to->relative() ? shown_value(o.to->text) : iso_date_text(o.to->date));
    }
  }
  return parse;
}

// Assembles the text from the option table, the list of exit statuses and fixed passages; the
// program's name comes from the caller and appears in the usage line and the examples.
std::string cli_help_text(std::string_view program_name) {
  const std::string name(program_name);
  std::string text = "Usage: " + name + " [OPTION]...\n";
  text +=
      "Sunrise, sunset, twilight, the Moon and more for any date from 1800-01-01 to\n"
      "2200-12-31, as a table, JSON Lines, CSV or an iCalendar file. Without options\n"
      "the full-screen almanac starts; its switches (/N /P /L /C /M /S /angle) are\n"
      "read only when no long option but --tz is given.\n\nOptions:\n";
  // Short forms in the GNU way ("  -h, --help"), long-only options lined up
  // after them; the help text from column 24, wrapped.
  constexpr std::size_t kTextColumn = 24;
  for (const OptionRow& row : option_table()) {
    // The six blanks are as wide as "  -h, ", so the long names line up.
    std::string left = row.short_name != 0 ? std::string("  -") + row.short_name + ", " : "      ";
    left += "--" + std::string(row.name);
    if (!row.value_name.empty()) left += " " + std::string(row.value_name);
    // Needs two blanks before the help text. "      --twilight ANGLE" has 22 characters and stays
    // on the line; "      --events EVENT,..." has 24 and gets a line of its own. Clearing left
    // then makes the padding the full 24 blanks, and the subtraction below cannot go under zero.
    if (left.size() + 1 >= kTextColumn) {
      text += left + "\n";
      left.clear();
    }
    left.append(kTextColumn - left.size(), ' ');
    text += left;
    append_wrapped(text, kTextColumn, row.help, kTextColumn);
  }
  text += "\n";
  append_wrapped(text, 0,
                 "Without --lat/--lon the site is the one of the configuration file (made by "
                 "the setup screen on the first full-screen run); a line tz=ZONE after its "
                 "numbers keeps a zone for every run. With --tz ZONE alone (beside the "
                 "switches) the screens start with that zone's offsets.",
                 0);
  text += "\nExit status:\n";
  constexpr std::size_t kMeaningColumn = 7;
  for (const ExitStatusMeaning& status : kExitStatusMeanings) {
    std::string left = "  " + std::to_string(static_cast<int>(status.status));
    // A status has three digits at most, so the text before the padding is 5 wide at the widest
    // and the subtraction stays positive: "  74" gets 3 blanks.
    left.append(kMeaningColumn - left.size(), ' ');
    text += left;
    append_wrapped(text, kMeaningColumn, status.meaning, kMeaningColumn);
  }
  text += "\nExamples:\n";
  // The doubled backslash prints as one, so the two lines can be pasted into a shell as a single
  // command.
  text += "  " + name + " --lat 40:42:46N --lon 74:00:22W --tz America/New_York \\\n";
  text += "      --from 2027-03-01 --to 2027-03-31 --format csv --output march.csv\n";
  text += "  " + name + " --date tomorrow --format json\n";
  text += "  " + name + " --wait dusk --offset -15m && start-camera\n";
  // The status comes from the constant, so the example follows when the number changes.
  text += "  " + name +
          " --poll --exit-status >/dev/null; [ $? = " + std::to_string(kExitPollNight) +
          " ] && close-dome\n";
  return text;
}

}  // namespace varnel
