/*
 * Turns computed dates into absolute instants of sky events, and tells from them when an event
 * next comes and whether an instant is day, twilight or night. event_instants is the common base:
 * it picks the search and crossing direction for an event and adds each matching time to the
 * date's UTC midnight. find_next_event walks forward over dates with it, while sky_state_at
 * compares the latest crossings of three neighbouring dates.
 */
#include "driver/next_event.h"

#include <array>

#include "astro/angles.h"
#include "driver/civil_date.h"
#include "driver/cli_options.h"

namespace varnel {
namespace {

struct NamedEvent {
  std::string_view name;
  SkyEvent event;
};
// Parsing, naming and listing all read this table, and its order is the order in messages. The
// size must match the entries: a larger one would leave an empty name that parses as an event.
constexpr std::array<NamedEvent, 8> kEventNames = {{
    {"sunrise", SkyEvent::kSunrise},
    {"sunset", SkyEvent::kSunset},
    {"dawn", SkyEvent::kDawn},
    {"dusk", SkyEvent::kDusk},
    {"moonrise", SkyEvent::kMoonrise},
    {"moonset", SkyEvent::kMoonset},
    {"darkness-start", SkyEvent::kDarknessStart},
    {"darkness-end", SkyEvent::kDarknessEnd},
}};

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;

// The search and the crossing kind behind an event.
struct EventSource {
  const astro::EventSearch* search;
  astro::CrossingKind kind;
};

// Dawn and darkness-end are the same rising crossing of the twilight search, dusk and
// darkness-start the same setting one. The returned pointer looks into result, which must outlive
// it.
EventSource source_of(const astro::DayResult& result, SkyEvent event) {
  using astro::CrossingKind;
  switch (event) {
    case SkyEvent::kSunrise:
      return {&result.sun.events, CrossingKind::kRising};
    case SkyEvent::kSunset:
      return {&result.sun.events, CrossingKind::kSetting};
    case SkyEvent::kDawn:
    case SkyEvent::kDarknessEnd:
      return {&result.twilight.events, CrossingKind::kRising};
    case SkyEvent::kDusk:
    case SkyEvent::kDarknessStart:
      return {&result.twilight.events, CrossingKind::kSetting};
    case SkyEvent::kMoonrise:
      return {&result.moon.events, CrossingKind::kRising};
    case SkyEvent::kMoonset:
      return {&result.moon.events, CrossingKind::kSetting};
  }
  return {&result.sun.events, CrossingKind::kRising};
}

// The last event of the kinds (rising, setting) at or before the instant
// among the dates around day: true for a rising (above the altitude), false
// for a setting; nullopt when there is none.
std::optional<bool> above_by_last_crossing(const std::array<ZonedDay, 3>& days, SkyEvent rising,
                                           SkyEvent setting, std::int64_t instant) {
  // Overwriting keeps the latest instant of each kind because the dates run forward and each
  // date's instants come in time order.
  std::optional<std::int64_t> last_rising, last_setting;
  for (const ZonedDay& day : days) {
    for (std::int64_t at : event_instants(day, rising)) {
      if (at <= instant) last_rising = at;
    }
    for (std::int64_t at : event_instants(day, setting)) {
      if (at <= instant) last_setting = at;
    }
  }
  if (!last_rising && !last_setting) return std::nullopt;
  if (!last_setting) return true;
  if (!last_rising) return false;
  // With a rising at 06:10 and a setting at 18:40, an instant at 20:00 keeps both and the later
  // setting gives false. Equal instants also count as set.
  return *last_rising > *last_setting;
}

bool is_above(const std::array<ZonedDay, 3>& days, const astro::EventSearch& today, SkyEvent rising,
              SkyEvent setting, std::int64_t instant) {
  // The day's status decides only when none of the three dates has a crossing of either kind by
  // the instant, as in a polar summer or winter.
  const std::optional<bool> by_crossing = above_by_last_crossing(days, rising, setting, instant);
  if (by_crossing) return *by_crossing;
  return today.status == astro::EventStatus::kAboveAllDay;
}

}  // namespace

std::optional<SkyEvent> parse_sky_event(std::string_view name) {
  for (const NamedEvent& named : kEventNames) {
    if (named.name == name) return named.event;
  }
  return std::nullopt;
}

std::string_view sky_event_name(SkyEvent event) {
  for (const NamedEvent& named : kEventNames) {
    if (named.event == event) return named.name;
  }
  return "event";
}

std::string sky_event_names() {
  std::string names;
  for (const NamedEvent& named : kEventNames) {
    if (!names.empty()) names += ", ";
    names += named.name;
  }
  return names;
}

std::optional<std::int64_t> parse_event_offset(std::string_view text) {
  std::int64_t sign = 1;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  // Leading digits of text (at most five), taken off it; nullopt for none.
  const auto take_number = [&text]() -> std::optional<std::int64_t> {
    std::size_t length = 0;
    std::int64_t value = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
      value = value * 10 + (text[length] - '0');
      ++length;
    }
    if (length == 0 || length > 5) return std::nullopt;
    text.remove_prefix(length);
    return value;
  };
  std::int64_t seconds = 0;
  if (text.find(':') != std::string_view::npos) {
    // H:MM or HH:MM, then :SS or nothing; minutes and seconds of two digits.
    int parts = 0;
    while (true) {
      const std::size_t before = text.size();
      const std::optional<std::int64_t> value = take_number();
      // The digits are counted from what was taken off, since the value cannot tell 5 from 05:
      // 1:05 gives 3900 seconds, 1:5 is refused.
      const std::size_t digits = before - text.size();
      if (!value || (parts == 0 ? digits > 2 : digits != 2 || *value > 59)) return std::nullopt;
      seconds += *value * (parts == 0 ? kSecondsPerHour : parts == 1 ? kSecondsPerMinute : 1);
      ++parts;
      if (text.empty()) break;
      if (text.front() != ':' || parts == 3) return std::nullopt;
      text.remove_prefix(1);
    }
    if (parts < 2) return std::nullopt;
    // Two digits let hours up to 99 through, so the total is tested here: 23:59:59 is 86399 and
    // passes, 24:00 is 86400 and fails.
    return seconds < kSecondsPerDay ? std::optional<std::int64_t>(sign * seconds) : std::nullopt;
  }
  const std::optional<std::int64_t> first = take_number();
  if (!first) return std::nullopt;
  if (text.empty()) {
    seconds = *first * kSecondsPerMinute;  // a count alone: minutes
  } else {
    // Counts with units, each unit at most once and in the order h, m, s.
    constexpr std::string_view kUnits = "hms";
    constexpr std::int64_t kUnitSeconds[] = {kSecondsPerHour, kSecondsPerMinute, 1};
    std::size_t next_unit = 0;
    std::optional<std::int64_t> count = first;
    while (true) {
      // A unit must follow each count here, so 1h30 is refused although 30 alone means minutes.
      if (!count || text.empty()) return std::nullopt;
      // Searching from next_unit on enforces order and single use: after m only s can match, so
      // 1h30m gives 3600 + 1800 seconds and 30m1h fails.
      const std::size_t unit = kUnits.find(text.front(), next_unit);
      if (unit == std::string_view::npos) return std::nullopt;
      seconds += *count * kUnitSeconds[unit];
      next_unit = unit + 1;
      text.remove_prefix(1);
      if (text.empty()) break;
      count = take_number();
    }
  }
  if (seconds >= kSecondsPerDay) return std::nullopt;
  return sign * seconds;
}

// The sign is written apart from the numbers because zero hours would lose it: -900 becomes
// -00:15. Zero is written as +00:00.
std::string event_offset_text(std::int64_t seconds) {
  const std::int64_t magnitude = std::llabs(seconds);
  char text[32];
  if (magnitude % kSecondsPerMinute == 0) {
    std::snprintf(text, sizeof text, "%c%02d:%02d", seconds < 0 ? '-' : '+',
                  static_cast<int>(magnitude / kSecondsPerHour),
                  static_cast<int>(magnitude / kSecondsPerMinute % 60));
  } else {
    std::snprintf(text, sizeof text, "%c%02d:%02d:%02d", seconds < 0 ? '-' : '+',
                  static_cast<int>(magnitude / kSecondsPerHour),
                  static_cast<int>(magnitude / kSecondsPerMinute % 60),
                  static_cast<int>(magnitude % kSecondsPerMinute));
  }
  return text;
}

std::vector<std::int64_t> event_instants(const ZonedDay& day, SkyEvent event) {
  std::vector<std::int64_t> instants;
  const EventSource source = source_of(day.result, event);
  for (const astro::Crossing& crossing : source.search->crossings.all()) {
    if (crossing.kind == source.kind)
      instants.push_back(day.midnight_utc + shown_seconds(crossing.time));
  }
  return instants;
}

std::optional<std::int64_t> find_next_event(const EventSite& site, std::int32_t first_day,
                                            std::int64_t not_before, SkyEvent event,
                                            std::int64_t offset) {
  // One date back is enough because parsed offsets stay below 24 hours: a sunset at 23:50 shifted
  // by 30 minutes falls at 00:20 on first_day. One shift for every event keeps their order, so the
  // first match is the earliest.
  for (std::int32_t jd = first_day - 1; jd <= first_day + kMostDaysAhead; ++jd) {
    for (std::int64_t at : event_instants(site.compute(jd), event)) {
      if (at + offset >= not_before) return at + offset;
    }
  }
  return std::nullopt;
}

std::string_view sky_state_name(SkyState state) {
  switch (state) {
    case SkyState::kDay:
      return "day";
    case SkyState::kTwilight:
      return "twilight";
    case SkyState::kNight:
      return "night";
  }
  return "night";
}

// The date before is needed early in the day: at 00:30 the last crossing is usually yesterday's
// sunset, as today's sunrise is still ahead.
SkyState sky_state_at(const EventSite& site, std::int32_t day, std::int64_t instant) {
  const std::array<ZonedDay, 3> days = {site.compute(day - 1), site.compute(day),
                                        site.compute(day + 1)};
  const astro::DayResult& today = days[1].result;
  if (is_above(days, today.sun.events, SkyEvent::kSunrise, SkyEvent::kSunset, instant)) {
    return SkyState::kDay;
  }
  // Asked only after the Sun test fails, since a Sun above the horizon is above the twilight angle
  // as well and would match here too.
  if (is_above(days, today.twilight.events, SkyEvent::kDawn, SkyEvent::kDusk, instant)) {
    return SkyState::kTwilight;
  }
  return SkyState::kNight;
}

std::string local_time_at(const EventSite& site, std::int64_t instant, bool with_seconds) {
  // The offset is looked up for this very instant, so a time beyond a clock change shows the
  // offset in force then.
  return local_time_text(instant, site.offset_at(instant).minutes, with_seconds);
}

}  // namespace varnel
