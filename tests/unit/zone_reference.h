#pragma once
// The C library's own reading of a zone, as the reference a zone table is
// checked against: the system's zdump (package libc-bin) lists every change
// of local time from 1800 to 2202 with its offset and abbreviation, and
// date(1) with the same TZ gives the local time at instants spread over the
// whole range (also of a zone that never changes). Both run in a child
// process with TZ set, never in the test's own process.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/zone_table.h"

namespace varnel::zone_reference {

struct Sample {
  std::int64_t utc = 0;
  std::int32_t offset = 0;  // seconds east
  std::string abbreviation;
};

struct Reference {
  std::vector<Sample> change_sides;  // zdump: the instant before and at each change
  std::vector<Sample> spread;        // date(1): instants over the range
  std::string error;                 // the command did not run as expected
  bool lists_changes = true;         // change_sides holds every change of the range
  std::int64_t from = 0;             // instants before it are not compared
};

// The whole range the reference covers: 1800-01-01 .. 2201-12-31 (UT).
inline constexpr std::int64_t kFirstInstant = -5364662400;
inline constexpr std::int64_t kEndInstant = 7289654400;  // 2201-01-01
inline constexpr std::int64_t kSpreadStep = 15778463;    // about half a year, not a whole day

inline std::string program_path(const char* name) {
  for (const char* dir : {"/usr/bin/", "/usr/sbin/", "/bin/", "/sbin/"}) {
    const std::string path = std::string(dir) + name;
    if (std::filesystem::exists(path)) return path;
  }
  return name;
}

inline int month_number(const std::string& name) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) {
    if (name == kMonths[i]) return i + 1;
  }
  return 0;
}

// "Sun Nov 18 16:59:59 1883" as seconds from 1970 (UT).
inline std::optional<std::int64_t> ut_instant(const std::vector<std::string>& words) {
  if (words.size() != 5) return std::nullopt;
  const int month = month_number(words[1]);
  int hours = 0, minutes = 0, seconds = 0;
  if (month == 0 || std::sscanf(words[3].c_str(), "%d:%d:%d", &hours, &minutes, &seconds) != 3) {
    return std::nullopt;
  }
  const std::chrono::sys_days day = std::chrono::year_month_day{
      std::chrono::year(std::atoi(words[4].c_str())),
      std::chrono::month(static_cast<unsigned>(month)),
      std::chrono::day(static_cast<unsigned>(std::atoi(words[2].c_str())))};
  return day.time_since_epoch().count() * std::int64_t{86400} + hours * 3600 + minutes * 60 +
         seconds;
}

inline std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// One line of zdump -v: "ZONE  Sun Nov 18 16:59:59 1883 UT = Sun Nov 18
// 12:03:57 1883 LMT isdst=0 gmtoff=-17762"; nullopt for its other lines.
inline std::optional<Sample> zdump_sample(const std::string& line) {
  const std::size_t equals = line.find(" UT = ");
  if (equals == std::string::npos) return std::nullopt;
  std::vector<std::string> left = words_of(line.substr(0, equals));
  const std::vector<std::string> right = words_of(line.substr(equals + 6));
  if (left.size() < 5 || right.size() < 7 || right.back().rfind("gmtoff=", 0) != 0) {
    return std::nullopt;
  }
  left.erase(left.begin(), left.end() - 5);
  const std::optional<std::int64_t> utc = ut_instant(left);
  if (!utc) return std::nullopt;
  Sample sample;
  sample.utc = *utc;
  sample.offset = std::atoi(right.back().c_str() + 7);
  // Weekday, month, day, time, year, then the abbreviation when it has one.
  if (right.size() == 8) sample.abbreviation = right[5];
  return sample;
}

// One line of date +'D %::z %Z': "D -04:56:02 LMT", the local time of the
// instant given on the same line of its input. (%s is not the instant there:
// date makes it again from the local time, which is wrong where the clock
// goes back.)
inline std::optional<Sample> date_sample(const std::string& line, std::int64_t utc) {
  const std::vector<std::string> words = words_of(line);
  if (words.size() < 2 || words[0] != "D") return std::nullopt;
  int hours = 0, minutes = 0, seconds = 0;
  const char* offset = words[1].c_str();
  if (std::sscanf(offset + 1, "%d:%d:%d", &hours, &minutes, &seconds) != 3) return std::nullopt;
  Sample sample;
  sample.utc = utc;
  sample.offset = (offset[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60 + seconds);
  if (words.size() > 2) sample.abbreviation = words[2];
  return sample;
}

// The reference for a zone as TZ names it: a path of a zone file, or a rule.
inline Reference reference_of(const std::string& tz) {
  Reference reference;
  reference.from = kFirstInstant;
  const std::string zdump = program_path("zdump"), date = program_path("date"),
                    seq = program_path("seq");
  const std::string quoted = "'" + tz + "'";
  const std::string command = "LC_ALL=C " + zdump + " -v -c 1800,2202 " + quoted + " && " + seq +
                              " -f @%.0f " + std::to_string(kFirstInstant) + " " +
                              std::to_string(kSpreadStep) + " " + std::to_string(kEndInstant) +
                              " | LC_ALL=C TZ=" + quoted + " " + date + " -f - '+D %::z %Z'";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    reference.error = "cannot run " + command;
    return reference;
  }
  std::string text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  const int status = pclose(pipe);
  std::istringstream lines(text);
  std::int64_t next_spread = kFirstInstant;  // the instants seq wrote, in order
  for (std::string line; std::getline(lines, line);) {
    if (std::optional<Sample> sample = zdump_sample(line)) {
      reference.change_sides.push_back(*sample);
    } else if (std::optional<Sample> spread = date_sample(line, next_spread)) {
      reference.spread.push_back(*spread);
      next_spread += kSpreadStep;
    }
  }
  if (status != 0 || next_spread <= kEndInstant) {
    reference.error =
        "the reference did not run (status " + std::to_string(status) + "): " + command;
  }
  return reference;
}

// What differs between the table and the reference, at most a few lines:
// every instant of the reference has the table's offset and abbreviation,
// and every change of the table within the range is a change zdump lists.
inline std::vector<std::string> differences(const ZoneTable& table, const Reference& reference) {
  std::vector<std::string> found;
  auto note = [&](const std::string& line) {
    if (found.size() < 5) found.push_back(line);
  };
  auto check = [&](const Sample& sample, const char* source) {
    if (sample.utc < reference.from) return;
    const LocalTimeType& type = table.type_at(sample.utc);
    if (type.utc_offset != sample.offset || type.abbreviation != sample.abbreviation) {
      note(std::string(source) + " at " + std::to_string(sample.utc) + ": reference " +
           std::to_string(sample.offset) + " " + sample.abbreviation + ", table " +
           std::to_string(type.utc_offset) + " " + type.abbreviation);
    }
  };
  for (const Sample& sample : reference.change_sides) check(sample, "zdump");
  for (const Sample& sample : reference.spread) check(sample, "date");

  if (!reference.lists_changes) return found;
  // zdump lists each change as the second before it and the change itself.
  std::vector<std::int64_t> listed;
  for (std::size_t i = 1; i < reference.change_sides.size(); ++i) {
    const Sample& before = reference.change_sides[i - 1];
    const Sample& at = reference.change_sides[i];
    if (at.utc == before.utc + 1 &&
        (at.offset != before.offset || at.abbreviation != before.abbreviation)) {
      listed.push_back(at.utc);
    }
  }
  constexpr std::int64_t kDay = 86400;
  for (std::size_t i = 0; i < table.change_at.size(); ++i) {
    const std::int64_t at = table.change_at[i];
    if (at <= reference.from + kDay || at >= kEndInstant + 364 * kDay) continue;
    const LocalTimeType& before = table.type_at(at - 1);
    const LocalTimeType& after = table.type_at(at);
    if (before.utc_offset == after.utc_offset && before.abbreviation == after.abbreviation) {
      continue;
    }
    if (std::find(listed.begin(), listed.end(), at) == listed.end()) {
      note("the table changes at " + std::to_string(at) + " to " + after.abbreviation +
           ", zdump lists no change there");
    }
  }
  return found;
}

}  // namespace varnel::zone_reference
