#include "driver/next_event.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "astro/angles.h"
#include "driver/civil_date.h"
#include "driver/cli_options.h"

namespace varnel {
namespace {

struct NamedEvent {
  std::string_view name;
  SkyEvent event;
};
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
constexpr std::int64_t kSecondsPerDay = 86400;

// The search and the crossing kind behind an event.
struct EventSource {
  const astro::EventSearch* search;
  astro::CrossingKind kind;
};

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

bool two_digits(std::string_view text, std::size_t at, int& value) {
  if (at + 2 > text.size()) return false;
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  value = (a - '0') * 10 + (b - '0');
  return true;
}

// The last event of the kinds (rising, setting) at or before the instant
// among the dates around day: true for a rising (above the altitude), false
// for a setting; nullopt when there is none.
std::optional<bool> above_by_last_crossing(const std::array<ZonedDay, 3>& days, SkyEvent rising,
                                           SkyEvent setting, std::int64_t instant) {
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
  return *last_rising > *last_setting;
}

bool is_above(const std::array<ZonedDay, 3>& days, const astro::EventSearch& today, SkyEvent rising,
              SkyEvent setting, std::int64_t instant) {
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
  int sign = 1;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  }
  int hours = 0, minutes = 0;
  if (text.size() != 5 || text[2] != ':' || !two_digits(text, 0, hours) ||
      !two_digits(text, 3, minutes) || hours > 23 || minutes > 59) {
    return std::nullopt;
  }
  return sign * (hours * kSecondsPerHour + minutes * kSecondsPerMinute);
}

std::vector<std::int64_t> event_instants(const ZonedDay& day, SkyEvent event) {
  std::vector<std::int64_t> instants;
  const EventSource source = source_of(day.result, event);
  for (const astro::Crossing& crossing : source.search->crossings.all()) {
    if (crossing.kind == source.kind)
      instants.push_back(day.midnight + shown_seconds(crossing.time));
  }
  return instants;
}

std::optional<std::int64_t> find_next_event(const EventSite& site, std::int32_t first_day,
                                            std::int64_t not_before, SkyEvent event,
                                            std::int64_t offset) {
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

SkyState sky_state_at(const EventSite& site, std::int32_t day, std::int64_t instant) {
  const std::array<ZonedDay, 3> days = {site.compute(day - 1), site.compute(day),
                                        site.compute(day + 1)};
  const astro::DayResult& today = days[1].result;
  if (is_above(days, today.sun.events, SkyEvent::kSunrise, SkyEvent::kSunset, instant)) {
    return SkyState::kDay;
  }
  if (is_above(days, today.twilight.events, SkyEvent::kDawn, SkyEvent::kDusk, instant)) {
    return SkyState::kTwilight;
  }
  return SkyState::kNight;
}

std::string local_iso_time(std::int64_t instant, std::int64_t offset) {
  const std::int64_t local = instant + offset;
  const std::int32_t julian_day = julian_day_at(instant, offset);
  const std::int64_t of_day =
      local - (static_cast<std::int64_t>(julian_day) - kUnixEpochJulianDay) * kSecondsPerDay;
  const CalendarDate date = date_of_julian_day(julian_day);
  // A zone's offset is less than a day, a time of day less than 86400 s.
  const int magnitude = static_cast<int>(std::llabs(offset) % kSecondsPerDay);
  const int seconds_of_day = static_cast<int>(of_day);
  char zone[32];
  if (magnitude % kSecondsPerMinute == 0) {
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60);
  } else {
    std::snprintf(zone, sizeof zone, "%c%02d:%02d:%02d", offset < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60, magnitude % 60);
  }
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d%s", date.year, date.month, date.day,
                seconds_of_day / 3600, seconds_of_day / 60 % 60, zone);
  return text;
}

}  // namespace varnel
