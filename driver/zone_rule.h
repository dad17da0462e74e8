#pragma once
// A zone's rule in the POSIX TZ form, as the zone database's files end with
// it for the years after their last listed change: "EST5EDT,M3.2.0,M11.1.0",
// "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "IST-1GMT0,M10.5.0,M3.5.0/1",
// "<-03>3". Offsets west of Greenwich are written positive; a change date is
// Mm.w.d (day d of week w of month m, week 5 the last), Jn (day n of the
// year, 1..365, February 29 never counted) or n (0..365, counted); a change
// time is [+-]hh[:mm[:ss]] local time (default 02:00, up to 167 hours).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// One kind of local time of a zone: its offset from UT and abbreviation.
struct LocalTimeType {
  std::int32_t utc_offset = 0;  // seconds east of Greenwich
  bool daylight = false;
  std::string abbreviation;  // "EDT", "+1030", "LMT"
  friend bool operator==(const LocalTimeType&, const LocalTimeType&) = default;
};

// When in a year one of the rule's times begins.
struct RuleChange {
  enum class Form { kMonthWeekDay, kJulianNoLeap, kDayOfYear };
  Form form = Form::kMonthWeekDay;
  int month = 0, week = 0, weekday = 0;  // Mm.w.d
  int day = 0;                           // Jn (1..365) or n (0..365)
  std::int32_t local_seconds = 7200;     // the time of day it happens, local
};

struct ZoneRule {
  LocalTimeType standard;
  std::optional<LocalTimeType> daylight;  // with both changes; none for a zone without
  RuleChange daylight_begins, daylight_ends;
};

// The rule of a text; nullopt when the text is not a complete rule (a
// daylight time without its change dates is not one).
std::optional<ZoneRule> parse_zone_rule(std::string_view text);

// The UT instants at which daylight time begins and ends in the given year.
struct RuleYear {
  std::int64_t daylight_begins = 0, daylight_ends = 0;
};
RuleYear rule_year(const ZoneRule& rule, int year);

// The type in effect at an instant. The change dates are those of the
// instant's UT year, as the C library reads the rule, so a change the rule
// puts across a year's end follows the UT year.
const LocalTimeType& rule_type_at(const ZoneRule& rule, std::int64_t utc_seconds);

// The instants in (from, until) at which the rule's type changes, in time
// order, each with the type that begins then (daylight or standard).
struct RuleTransition {
  std::int64_t at = 0;
  bool daylight = false;
};
std::vector<RuleTransition> rule_transitions(const ZoneRule& rule, std::int64_t from,
                                             std::int64_t until);

}  // namespace varnel
