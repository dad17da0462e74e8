#include "driver/zone_rule.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "astro/calendar.h"

namespace varnel {
namespace {

using astro::kSecondsPerDay;

constexpr std::int32_t kSecondsPerHour = 3600;

// Reads a rule text from left to right; every reader leaves the position
// after what it read, or returns false.
class RuleReader {
 public:
  explicit RuleReader(std::string_view text) : text_(text) {}

  bool at_end() const { return at_ == text_.size(); }
  bool next_is(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool take(char c) {
    if (!next_is(c)) return false;
    ++at_;
    return true;
  }

  // An abbreviation: three or more letters, or "<...>" around three or more
  // letters, digits, '+' and '-'.
  bool name(std::string& out) {
    const bool quoted = take('<');
    const std::size_t start = at_;
    while (at_ < text_.size() && name_character(text_[at_], quoted)) ++at_;
    out = std::string(text_.substr(start, at_ - start));
    if (quoted && !take('>')) return false;
    return out.size() >= 3;
  }

  // [+-]hh[:mm[:ss]] as signed seconds, hh at most max_hours.
  bool clock_time(std::int32_t& seconds, int max_hours) {
    int sign = 1;
    if (take('-')) {
      sign = -1;
    } else {
      take('+');
    }
    int hours = 0, minutes = 0, rest = 0;
    if (!number(hours, 3, max_hours)) return false;
    if (take(':')) {
      if (!number(minutes, 2, 59)) return false;
      if (take(':') && !number(rest, 2, 59)) return false;
    }
    seconds = sign * (hours * kSecondsPerHour + minutes * 60 + rest);
    return true;
  }

  // Mm.w.d, Jn or n, with an optional /time.
  bool change(RuleChange& out) {
    if (take('M')) {
      out.form = RuleChange::Form::kMonthWeekDay;
      if (!number(out.month, 2, 12) || out.month < 1 || !take('.') || !number(out.week, 1, 5) ||
          out.week < 1 || !take('.') || !number(out.weekday, 1, 6)) {
        return false;
      }
    } else if (take('J')) {
      out.form = RuleChange::Form::kJulianNoLeap;
      if (!number(out.day, 3, 365) || out.day < 1) return false;
    } else {
      out.form = RuleChange::Form::kDayOfYear;
      if (!number(out.day, 3, 365)) return false;
    }
    out.local_seconds = 2 * kSecondsPerHour;
    return !take('/') || clock_time(out.local_seconds, 167);
  }

 private:
  static bool name_character(char c, bool quoted) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter || (quoted && ((c >= '0' && c <= '9') || c == '+' || c == '-'));
  }

  // One to max_digits decimal digits, the value at most max_value.
  bool number(int& out, std::size_t max_digits, int max_value) {
    std::size_t digits = 0;
    out = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && digits < max_digits) {
      out = out * 10 + (text_[at_] - '0');
      ++at_;
      ++digits;
    }
    if (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') return false;
    return digits > 0 && out <= max_value;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::chrono::sys_days first_of_year(int year) {
  return std::chrono::year_month_day{std::chrono::year(year), std::chrono::January,
                                     std::chrono::day(1)};
}

// The day (from 1970-01-01) on which a change happens in the year.
std::int64_t change_day(const RuleChange& change, int year) {
  using namespace std::chrono;
  const sys_days january_1 = first_of_year(year);
  switch (change.form) {
    case RuleChange::Form::kJulianNoLeap: {
      // Day 60 is March 1 in every year.
      const int leap_day = change.day >= 60 && std::chrono::year(year).is_leap() ? 1 : 0;
      return (january_1 + days(change.day - 1 + leap_day)).time_since_epoch().count();
    }
    case RuleChange::Form::kDayOfYear:
      return (january_1 + days(change.day)).time_since_epoch().count();
    case RuleChange::Form::kMonthWeekDay:
      break;
  }
  const auto month_of = std::chrono::month(static_cast<unsigned>(change.month));
  const weekday day_of_week(static_cast<unsigned>(change.weekday));
  // Week 5 is the last such weekday of the month; weeks 1..4 always exist.
  const sys_days day = change.week == 5
                           ? sys_days(year_month_weekday_last(std::chrono::year(year), month_of,
                                                              weekday_last(day_of_week)))
                           : sys_days(year_month_weekday(
                                 std::chrono::year(year), month_of,
                                 weekday_indexed(day_of_week, static_cast<unsigned>(change.week))));
  return day.time_since_epoch().count();
}

int utc_year_of(std::int64_t utc_seconds) {
  std::int64_t days = utc_seconds / kSecondsPerDay;
  if (utc_seconds % kSecondsPerDay < 0) --days;
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days(static_cast<int>(days))}};
  return static_cast<int>(date.year());
}

// Daylight time at an instant of the year whose changes are given. When the
// end comes before the beginning in the year (a southern zone), daylight time
// is the time outside the two.
bool daylight_in(const RuleYear& year, std::int64_t utc_seconds) {
  if (year.daylight_begins > year.daylight_ends) {
    return utc_seconds < year.daylight_ends || utc_seconds >= year.daylight_begins;
  }
  return utc_seconds >= year.daylight_begins && utc_seconds < year.daylight_ends;
}

}  // namespace

std::optional<ZoneRule> parse_zone_rule(std::string_view text) {
  RuleReader reader(text);
  ZoneRule rule;
  std::int32_t west = 0;
  if (!reader.name(rule.standard.abbreviation) || !reader.clock_time(west, 24)) {
    return std::nullopt;
  }
  rule.standard.utc_offset = -west;
  if (reader.at_end()) return rule;

  LocalTimeType daylight;
  daylight.daylight = true;
  if (!reader.name(daylight.abbreviation)) return std::nullopt;
  // Without its own offset, daylight time is an hour ahead of standard time.
  daylight.utc_offset = rule.standard.utc_offset + kSecondsPerHour;
  if (!reader.next_is(',')) {
    if (!reader.clock_time(west, 24)) return std::nullopt;
    daylight.utc_offset = -west;
  }
  if (!reader.take(',') || !reader.change(rule.daylight_begins) || !reader.take(',') ||
      !reader.change(rule.daylight_ends) || !reader.at_end()) {
    return std::nullopt;
  }
  rule.daylight = daylight;
  return rule;
}

RuleYear rule_year(const ZoneRule& rule, int year) {
  RuleYear changes;
  if (!rule.daylight) return changes;
  // Each change time is local: standard time's before daylight time begins,
  // daylight time's before it ends.
  changes.daylight_begins = change_day(rule.daylight_begins, year) * kSecondsPerDay +
                            rule.daylight_begins.local_seconds - rule.standard.utc_offset;
  changes.daylight_ends = change_day(rule.daylight_ends, year) * kSecondsPerDay +
                          rule.daylight_ends.local_seconds - rule.daylight->utc_offset;
  return changes;
}

const LocalTimeType& rule_type_at(const ZoneRule& rule, std::int64_t utc_seconds) {
  if (!rule.daylight) return rule.standard;
  const bool daylight = daylight_in(rule_year(rule, utc_year_of(utc_seconds)), utc_seconds);
  return daylight ? *rule.daylight : rule.standard;
}

std::vector<RuleTransition> rule_transitions(const ZoneRule& rule, std::int64_t from,
                                             std::int64_t until) {
  std::vector<RuleTransition> transitions;
  if (!rule.daylight || until <= from) return transitions;
  bool daylight = rule_type_at(rule, from).daylight;
  for (int year = utc_year_of(from); year <= utc_year_of(until); ++year) {
    // Within a UT year the type changes only at the year's two change
    // instants and at its first instant (where the next year's dates apply).
    const std::int64_t year_start = first_of_year(year).time_since_epoch().count() * kSecondsPerDay;
    const std::int64_t year_end =
        first_of_year(year + 1).time_since_epoch().count() * kSecondsPerDay;
    const RuleYear changes = rule_year(rule, year);
    std::array<std::int64_t, 3> candidates = {year_start, changes.daylight_begins,
                                              changes.daylight_ends};
    std::sort(candidates.begin(), candidates.end());
    for (const std::int64_t at : candidates) {
      if (at <= from || at >= until || at < year_start || at >= year_end) continue;
      const bool now_daylight = daylight_in(changes, at);
      if (now_daylight == daylight) continue;
      daylight = now_daylight;
      transitions.push_back({at, daylight});
    }
  }
  return transitions;
}

}  // namespace varnel
