#include "driver/civil_date.h"

#include <cmath>
#include <optional>

#include "astro/angles.h"
#include "astro/compute.h"
#include "driver/cli_options.h"

namespace varnel {
namespace {

using astro::CrossingKind;
using astro::EventStatus;

constexpr std::int64_t kSecondsPerDay = 86400;

// The local midnight a date's clock reading starts from, as if at UTC.
std::int64_t clock_midnight(std::int32_t julian_day) {
  return static_cast<std::int64_t>(julian_day - kUnixEpochJulianDay) * kSecondsPerDay;
}

// The date computed with the 24 hours searched beginning at window_start.
astro::DayResult computed_from(std::int64_t window_start, std::int32_t julian_day,
                               const CivilSite& site) {
  // The window's start is the local midnight at this offset.
  const ZoneOffset window{
      static_cast<int>((clock_midnight(julian_day) - window_start) / 60), {}, {}};
  return astro::compute_day(astro::day_input_at(
      site.latitude, site.longitude, window.engine_hours(), site.twilight_angle, julian_day));
}

// A crossing time that shows as the given seconds after midnight (whole
// minutes): the middle of its minute, as the engine's times carry half a
// minute.
float time_showing(std::int64_t seconds) {
  const std::int64_t whole_minutes = seconds / 60;
  return static_cast<float>((static_cast<double>(whole_minutes) + 0.5) / 60.0);
}

// One search over the civil date [start, end]: the crossings of the 24
// hours from start up to end, then those of the 24 hours up to end that
// come after the first 24 hours.
astro::EventSearch civil_search(const astro::EventSearch& from_start,
                                const astro::EventSearch* to_end, std::int64_t start,
                                std::int64_t end) {
  astro::EventSearch civil;
  civil.crossings.clear();
  std::optional<CrossingKind> first_after_end;
  for (const astro::Crossing& crossing : from_start.crossings.all()) {
    if (start + shown_seconds(crossing.time) <= end) {
      civil.crossings.add(crossing);
    } else if (!first_after_end) {
      first_after_end = crossing.kind;
    }
  }
  if (to_end != nullptr) {
    const std::int64_t base = end - kSecondsPerDay;
    for (const astro::Crossing& crossing : to_end->crossings.all()) {
      const std::int64_t instant = base + shown_seconds(crossing.time);
      if (instant <= start + kSecondsPerDay || instant > end) continue;
      astro::Crossing moved = crossing;
      moved.time = time_showing(instant - start);
      civil.crossings.add(moved);
    }
  }
  const bool rising = civil.crossings.count(CrossingKind::kRising) > 0;
  const bool setting = civil.crossings.count(CrossingKind::kSetting) > 0;
  if (rising && setting) {
    civil.status = EventStatus::kBothFound;
  } else if (rising) {
    civil.status = EventStatus::kNoSetting;
  } else if (setting) {
    civil.status = EventStatus::kNoRising;
  } else if (first_after_end) {
    // Nothing crosses before the date ends: the next crossing says which
    // side of the horizon (or of the twilight angle) the whole date was on.
    civil.status = *first_after_end == CrossingKind::kRising ? EventStatus::kBelowAllDay
                                                             : EventStatus::kAboveAllDay;
  } else {
    civil.status = from_start.status;
  }
  return civil;
}

}  // namespace

std::int64_t shown_seconds(float time) {
  const auto hours = static_cast<std::int64_t>(std::floor(time));
  const auto minutes = static_cast<std::int64_t>(astro::whole_minutes_of(time));
  return hours * 3600 + minutes * 60;
}

std::int64_t civil_midnight(const TimeZone& zone, std::int32_t julian_day) {
  // Of the local midnights at the offsets of the date before and of the
  // date itself, the earliest that the zone shows on the date: an offset
  // changed at midnight gives the one whose clock reading exists.
  const CalendarDate date = calendar_date_of(julian_day);
  const ZoneOffset date_offset = zone.date_offset(date);
  std::optional<std::int64_t> first;
  for (const std::int32_t day : {julian_day - 1, julian_day}) {
    const ZoneOffset offset =
        day == julian_day ? date_offset : zone.date_offset(calendar_date_of(day));
    const std::int64_t candidate = clock_midnight(julian_day) - offset.seconds();
    const ZoneOffset shown = zone.event_offset(candidate, date, date_offset);
    if (julian_day_at(candidate, shown.seconds()) == julian_day && (!first || candidate < *first)) {
      first = candidate;
    }
  }
  return first.value_or(clock_midnight(julian_day) - date_offset.seconds());
}

ZonedDay civil_date(const astro::DayResult& at_offset, std::int64_t midnight_utc,
                    const TimeZone& zone, const CivilSite& site) {
  ZonedDay civil{at_offset, midnight_utc};
  if (zone.is_classic()) return civil;
  const std::int32_t julian_day = at_offset.julian_day;
  const std::int64_t start = civil_midnight(zone, julian_day);
  const std::int64_t end = civil_midnight(zone, julian_day + 1);
  if (start == midnight_utc && end == midnight_utc + kSecondsPerDay) return civil;

  const astro::DayResult from_start =
      start == midnight_utc ? at_offset : computed_from(start, julian_day, site);
  std::optional<astro::DayResult> to_end;
  if (end > start + kSecondsPerDay) to_end = computed_from(end - kSecondsPerDay, julian_day, site);
  auto take_civil = [&](auto search_of) {
    search_of(civil.result) =
        civil_search(search_of(from_start), to_end ? &search_of(*to_end) : nullptr, start, end);
  };
  take_civil([](auto& day) -> auto& { return day.sun.events; });
  take_civil([](auto& day) -> auto& { return day.twilight.events; });
  take_civil([](auto& day) -> auto& { return day.moon.events; });
  civil.midnight_utc = start;
  return civil;
}

}  // namespace varnel
