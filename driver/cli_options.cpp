#include "driver/cli_options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace varnel {
namespace {

// One long option: its name, whether it takes a value, the help line and an
// example, and the handler that checks and stores the value (an empty
// return is success, anything else the fault, without the option's name).
struct OptionRow {
  std::string_view name;
  std::string_view value_name;  // empty for an option without a value
  std::string_view help;
  std::string_view example;
  std::function<std::string(std::string_view value, CliOptions& options)> store;
};

std::string store_date(std::string_view value, std::optional<DateArgument>& slot) {
  DateArgument date;
  std::string error = parse_date_argument(value, date);
  if (error.empty()) slot = date;
  return error;
}

std::string store_event(std::string_view value, std::optional<SkyEvent>& slot) {
  slot = parse_sky_event(value);
  if (slot) return {};
  return "'" + std::string(value) + "' is not an event (" + sky_event_names() + ")";
}

std::string store_format(std::string_view value, CliOptions& options) {
  constexpr std::array<std::pair<std::string_view, ExportFormat>, 5> kFormats = {{
      {"text", ExportFormat::kText},
      {"json", ExportFormat::kJson},
      {"csv", ExportFormat::kCsv},
      {"ics", ExportFormat::kIcs},
      {"svg", ExportFormat::kSvg},
  }};
  for (const auto& [name, format] : kFormats) {
    if (value == name) {
      options.format = format;
      options.format_given = true;
      return {};
    }
  }
  return "'" + std::string(value) + "' is not a format (text, json, csv, ics, or svg with --chart)";
}

const std::vector<OptionRow>& option_table() {
  static const std::vector<OptionRow> kRows = {
      {"help",
       {},
       "this help, then exit",
       "--help",
       [](std::string_view, CliOptions& o) {
         o.help = true;
         return std::string();
       }},
      {"version",
       {},
       "the program's version, then exit",
       "--version",
       [](std::string_view, CliOptions& o) {
         o.version = true;
         return std::string();
       }},
      {"chart",
       {},
       "the year of --date or --from (default this year) at a glance",
       "--chart --date 2027-01-01 --format svg --output night-2027.svg",
       [](std::string_view, CliOptions& o) {
         o.chart = true;
         return std::string();
       }},
      {"date", "DATE", "one date: YYYY-MM-DD, MM-DD-YYYY or today", "--date 2027-03-14",
       [](std::string_view v, CliOptions& o) { return store_date(v, o.date); }},
      {"from", "DATE", "first date of a range (with --to)", "--from 2027-03-01",
       [](std::string_view v, CliOptions& o) { return store_date(v, o.from); }},
      {"to", "DATE", "last date of a range, included", "--to 2027-03-31",
       [](std::string_view v, CliOptions& o) { return store_date(v, o.to); }},
      {"format", "FORMAT",
       "text (default), json (JSON Lines), csv, ics (iCalendar); svg for --chart", "--format json",
       store_format},
      {"output", "FILE", "write to FILE (replaced whole) instead of standard output",
       "--output almanac.ics",
       [](std::string_view v, CliOptions& o) {
         if (v.empty()) return std::string("the file name is empty");
         o.output = std::string(v);
         return std::string();
       }},
      {"lat", "ANGLE", "latitude: signed degrees or D:M[:S] with N or S", "--lat 51:28:38N",
       [](std::string_view v, CliOptions& o) {
         double value = 0;
         std::string error = parse_angle(v, true, value);
         if (error.empty()) o.latitude = value;
         return error;
       }},
      {"lon", "ANGLE", "longitude: signed degrees (east positive) or D:M[:S] with E or W",
       "--lon -0.0014",
       [](std::string_view v, CliOptions& o) {
         double value = 0;
         std::string error = parse_angle(v, false, value);
         if (error.empty()) o.longitude = value;
         return error;
       }},
      {"tz", "ZONE", "time zone: a zone name or a fixed offset such as +05:45 or UTC-3",
       "--tz Europe/London",
       [](std::string_view v, CliOptions& o) {
         if (v.empty()) return std::string("the zone is empty");
         o.zone = std::string(v);
         return std::string();
       }},
      {"twilight", "ANGLE", "twilight angle 5..25, or civil, nautical, astronomical (18)",
       "--twilight nautical",
       [](std::string_view v, CliOptions& o) {
         std::int16_t angle = 0;
         std::string error = parse_twilight(v, angle);
         if (error.empty()) o.twilight = angle;
         return error;
       }},
      {"events", "EVENT,...",
       "only these events in --format ics (names as for --next,\n"
       "                       comma-separated; default all)",
       "--events sunrise,sunset",
       [](std::string_view v, CliOptions& o) {
         std::vector<SkyEvent> events;
         for (std::size_t start = 0; start <= v.size();) {
           const std::size_t comma = std::min(v.find(',', start), v.size());
           const std::string_view name = v.substr(start, comma - start);
           const std::optional<SkyEvent> event = parse_sky_event(name);
           if (!event)
             return "'" + std::string(name) + "' is not an event (" + sky_event_names() + ")";
           events.push_back(*event);
           start = comma + 1;
         }
         o.events = std::move(events);
         return std::string();
       }},
      {"next", "EVENT",
       "print the next EVENT (sunrise, sunset, dawn, dusk, moonrise,\n"
       "                       moonset, darkness-start, darkness-end) as local time",
       "--next sunset", [](std::string_view v, CliOptions& o) { return store_event(v, o.next); }},
      {"wait", "EVENT", "sleep until the next EVENT (from --date, else now), then exit 0",
       "--wait dusk", [](std::string_view v, CliOptions& o) { return store_event(v, o.wait); }},
      {"offset", "+-HH:MM", "shift the event of --next or --wait", "--offset -00:15",
       [](std::string_view v, CliOptions& o) {
         o.event_offset = parse_event_offset(v);
         if (o.event_offset) return std::string();
         return "'" + std::string(v) + "' is not an offset (+HH:MM or -HH:MM, below 24 hours)";
       }},
      {"poll",
       {},
       "print day, twilight or night for the present moment",
       "--poll",
       [](std::string_view, CliOptions& o) {
         o.poll = true;
         return std::string();
       }},
  };
  return kRows;
}

// Reads a whole unsigned number; false when the text is not only digits.
bool whole_number(std::string_view text, int& out) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  std::from_chars(text.data(), text.data() + text.size(), out);
  return true;
}

// Reads a decimal number without sign: digits with at most one point.
bool unsigned_decimal(std::string_view text, double& out) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

// What --next, --wait, --poll and --offset cannot go with; empty when the
// combination is sound.
std::string event_combination_error(const CliOptions& o) {
  const char* action = o.next ? "--next" : o.wait ? "--wait" : o.poll ? "--poll" : nullptr;
  if (action == nullptr) return o.event_offset ? "--offset needs --next or --wait" : "";
  if (int(o.next.has_value()) + int(o.wait.has_value()) + int(o.poll) > 1) {
    return "--next, --wait and --poll cannot be combined";
  }
  const std::string with = std::string(action) + " cannot be combined with ";
  if (o.from || o.to) return with + (o.from ? "--from" : "--to");
  if (o.date && o.poll) return with + "--date (it names the present moment)";
  if (o.format_given) return with + "--format";
  if (o.output) return with + "--output";
  if (o.poll && o.event_offset) return with + "--offset";
  return {};
}

}  // namespace

std::int64_t days_since_1970(const CalendarDate& d) {
  const std::chrono::sys_days days = std::chrono::year_month_day{
      std::chrono::year(d.year), std::chrono::month(static_cast<unsigned>(d.month)),
      std::chrono::day(static_cast<unsigned>(d.day))};
  return days.time_since_epoch().count();
}

CalendarDate date_of_days_since_1970(std::int64_t days) {
  const std::chrono::year_month_day ymd{
      std::chrono::sys_days{std::chrono::days(static_cast<int>(days))}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::int32_t julian_day_at(std::int64_t instant, std::int64_t offset) {
  constexpr std::int64_t kSecondsPerDay = 86400;
  const std::int64_t local = instant + offset;
  // Floor division: instants before 1970 count back from the epoch's day.
  std::int64_t days = local / kSecondsPerDay;
  if (local % kSecondsPerDay < 0) --days;
  return static_cast<std::int32_t>(days + kUnixEpochJulianDay);
}

std::string iso_date_text(const CalendarDate& d) {
  // Written by hand: this text is made several times for every date of a range.
  const auto digits = [](std::string& out, int value, int width) {
    char text[8];
    for (int i = width - 1; i >= 0; --i) {
      text[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    out.append(text, static_cast<std::size_t>(width));
  };
  std::string text;
  text.reserve(24);
  digits(text, d.year, 4);
  text += '-';
  digits(text, d.month, 2);
  text += '-';
  digits(text, d.day, 2);
  return text;
}

bool date_in_range(const CalendarDate& d) {
  if (d.year < kFirstYear || d.year > kLastYear) return false;
  const std::chrono::year_month_day ymd{std::chrono::year(d.year),
                                        std::chrono::month(static_cast<unsigned>(d.month)),
                                        std::chrono::day(static_cast<unsigned>(d.day))};
  return d.month >= 1 && d.month <= 12 && d.day >= 1 && ymd.ok();
}

std::string parse_date_argument(std::string_view text, DateArgument& out) {
  if (text == "today") {
    out.today = true;
    return {};
  }
  // YYYY-MM-DD, or MM-DD-YYYY as the date-entry screen and the printouts write it.
  std::array<std::string_view, 3> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::size_t dash = i < 2 ? text.find('-', start) : text.size();
    if (dash == std::string_view::npos) return "'" + std::string(text) + "' is not a date";
    parts[i] = text.substr(start, dash - start);
    start = dash + 1;
  }
  CalendarDate date;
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
  if (!numbers) {
    return "'" + std::string(text) + "' is not a date (YYYY-MM-DD, MM-DD-YYYY or today)";
  }
  if (date.year < kFirstYear || date.year > kLastYear) {
    return "'" + std::string(text) + "' is outside " + std::to_string(kFirstYear) + "-01-01 .. " +
           std::to_string(kLastYear) + "-12-31";
  }
  if (!date_in_range(date)) return "'" + std::string(text) + "' does not exist";
  out.today = false;
  out.date = date;
  return {};
}

std::string parse_angle(std::string_view text, bool latitude, double& out) {
  const std::string quoted = "'" + std::string(text) + "'";
  const double limit = latitude ? 90 : 180;
  std::string_view rest = text;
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
    if (last == (latitude ? 'E' : 'N') || last == (latitude ? 'W' : 'S')) {
      return quoted + " has the suffix of a " + (latitude ? "longitude" : "latitude");
    }
    if (suffix != 0) rest.remove_suffix(1);
  }
  if (sign != 0 && suffix != 0 && sign != suffix) {
    return quoted + ": the sign and the " + (latitude ? "N/S" : "E/W") + " suffix disagree";
  }
  // Degrees, or degrees:minutes[:seconds] with whole degrees and minutes
  // below 60 (seconds below 60 too, with decimals allowed on the last part).
  std::array<double, 3> parts{};
  std::size_t count = 0;
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view part = rest.substr(0, colon);
    if (count == parts.size() || !unsigned_decimal(part, parts[count])) {
      return quoted + " is not an angle (signed degrees, or D:M[:S] with " +
             (latitude ? "N or S)" : "E or W)");
    }
    ++count;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (parts[i] != std::floor(parts[i])) {
      return quoted + ": only the last part of D:M:S may have decimals";
    }
  }
  for (std::size_t i = 1; i < count; ++i) {
    if (parts[i] >= 60) return quoted + ": minutes and seconds must be below 60";
  }
  const double magnitude = parts[0] + parts[1] / 60 + parts[2] / 3600;
  if (magnitude > limit) {
    return quoted + " is outside -" + std::to_string(static_cast<int>(limit)) + " .. " +
           std::to_string(static_cast<int>(limit)) + " degrees";
  }
  out = (sign != 0 ? sign : (suffix != 0 ? suffix : 1)) * magnitude;
  return {};
}

std::string parse_twilight(std::string_view text, std::int16_t& out) {
  constexpr std::array<std::pair<std::string_view, std::int16_t>, 3> kNamed = {
      {{"civil", 6}, {"nautical", 12}, {"astronomical", 18}}};
  for (const auto& [name, angle] : kNamed) {
    if (text == name) {
      out = angle;
      return {};
    }
  }
  int angle = 0;
  if (!whole_number(text, angle) || angle < 5 || angle > 25) {
    return "'" + std::string(text) +
           "' is not a twilight angle (whole degrees 5 to 25, civil, nautical or astronomical)";
  }
  out = static_cast<std::int16_t>(angle);
  return {};
}

bool has_long_option(std::span<const char* const> args) {
  for (const char* arg : args) {
    if (arg != nullptr && arg[0] == '-' && arg[1] == '-') return true;
  }
  return false;
}

bool screen_zone_argument(std::span<const char* const> args, std::string& zone,
                          std::vector<const char*>& rest) {
  bool found = false;
  rest.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i] != nullptr ? args[i] : "";
    if (arg.rfind("--", 0) != 0) {
      rest.push_back(args[i]);
    } else if (!found && arg.rfind("--tz=", 0) == 0) {
      zone = std::string(arg.substr(5));
      found = true;
    } else if (!found && arg == "--tz" && i + 1 < args.size()) {
      zone = args[++i];
      found = true;
    } else {
      return false;
    }
  }
  return found;
}

CliParse parse_cli(std::span<const char* const> args) {
  const std::vector<OptionRow>& rows = option_table();
  std::vector<option> long_options;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    long_options.push_back({rows[i].name.data(),
                            rows[i].value_name.empty() ? no_argument : required_argument, nullptr,
                            static_cast<int>(i) + 1000});
  }
  long_options.push_back({nullptr, 0, nullptr, 0});

  // getopt_long wants a mutable argv with the program's name first.
  std::vector<std::string> storage = {"varnel"};
  for (const char* arg : args) storage.emplace_back(arg != nullptr ? arg : "");
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);

  CliParse parse;
  opterr = 0;
  optind = 0;  // glibc: start a fresh scan
  const int argc = static_cast<int>(storage.size());
  // "+": stop at the first word that is not an option (it is reported below),
  // ":": a missing value is told apart from an unknown option.
  while (true) {
    int index = -1;
    const int code = getopt_long(argc, argv.data(), "+:", long_options.data(), &index);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      const std::string word = argv[static_cast<std::size_t>(optind - 1)];
      if (code == ':') {
        parse.error = word + " needs a value";
      } else if (word.rfind("--", 0) == 0) {
        const std::string name = word.substr(0, word.find('='));
        const bool known = std::any_of(rows.begin(), rows.end(), [&](const OptionRow& row) {
          return "--" + std::string(row.name) == name;
        });
        parse.error = known ? name + " takes no value" : "unknown option " + name + " (see --help)";
      } else {
        parse.error = "unknown option " + word + " (see --help)";
      }
      return parse;
    }
    const OptionRow& row = rows[static_cast<std::size_t>(code - 1000)];
    const std::string value = optarg != nullptr ? optarg : "";
    const std::string error = row.store(value, parse.options);
    if (!error.empty()) {
      parse.error = "--" + std::string(row.name) + ": " + error;
      return parse;
    }
  }
  if (optind < argc) {
    parse.error = "unexpected argument '" + storage[static_cast<std::size_t>(optind)] +
                  "' (the switches /N /P ... cannot be mixed with long options)";
    return parse;
  }

  const CliOptions& o = parse.options;
  if (o.help || o.version) return parse;
  if (o.date && (o.from || o.to)) {
    parse.error = "--date cannot be combined with --from/--to";
  } else if (o.from.has_value() != o.to.has_value()) {
    parse.error = o.from ? "--from needs --to" : "--to needs --from";
  } else if (o.format == ExportFormat::kSvg && !o.chart) {
    parse.error = "--format svg needs --chart";
  } else if (o.chart && o.format != ExportFormat::kText && o.format != ExportFormat::kSvg) {
    parse.error = "--chart is drawn as text or svg";
  } else if (o.latitude.has_value() != o.longitude.has_value()) {
    parse.error = o.latitude ? "--lat needs --lon" : "--lon needs --lat";
  } else if (std::string error = event_combination_error(o); !error.empty()) {
    parse.error = error;
  } else if (o.from && !o.from->today && !o.to->today) {
    const CalendarDate& a = o.from->date;
    const CalendarDate& b = o.to->date;
    if (std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day)) {
      parse.error = "--from " + iso_date_text(a) + " is after --to " + iso_date_text(b);
    }
  }
  return parse;
}

std::string cli_help_text(std::string_view program_name) {
  std::string text = "Usage: " + std::string(program_name) + " [OPTION]...\n";
  text +=
      "Sunrise, sunset, twilight, the Moon and more for any date from 1800-01-01 to\n"
      "2200-12-31, as a table, JSON Lines, CSV or an iCalendar file. Without options\n"
      "the full-screen almanac starts; its switches (/N /P /L /C /M /S /angle) are\n"
      "read only when no long option but --tz is given.\n\nOptions:\n";
  for (const OptionRow& row : option_table()) {
    std::string left = "  --" + std::string(row.name);
    if (!row.value_name.empty()) left += " " + std::string(row.value_name);
    if (left.size() < 22) left.append(22 - left.size(), ' ');
    text += left + " " + std::string(row.help) + "\n";
    text += std::string(23, ' ') + "e.g. " + std::string(row.example) + "\n";
  }
  text +=
      "\nWithout --lat/--lon the site is the one of the configuration file (made by\n"
      "the setup screen on the first full-screen run); a line tz=ZONE after its\n"
      "numbers keeps a zone for every run. With --tz ZONE alone (beside the\n"
      "switches) the screens start with that zone's offsets. Exit status: 0 done,\n"
      "64 bad option or"
      " value, 74 output error, 78 no usable configuration.\n"
      "Example: " +
      std::string(program_name) +
      " --lat 40:42:46N --lon 74:00:22W --tz America/New_York \\\n"
      "           --from 2027-03-01 --to 2027-03-31 --format csv --output march.csv\n";
  return text;
}

}  // namespace varnel
