#include "driver/event_site.h"

#include <utility>

#include "astro/compute.h"
#include "driver/civil_date.h"
#include "driver/cli_options.h"

namespace varnel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

EventSite zoned_event_site(double latitude, double longitude, std::shared_ptr<const TimeZone> zone,
                           std::int16_t twilight_angle) {
  EventSite site;
  site.compute = [=](std::int32_t julian_day) {
    const ZoneOffset offset = zone->date_offset(calendar_date_of(julian_day));
    const astro::DayResult result = astro::compute_day(astro::day_input_at(
        latitude, longitude, offset.engine_hours(), twilight_angle, julian_day));
    const std::int64_t midnight =
        (static_cast<std::int64_t>(julian_day) - kUnixEpochJulianDay) * kSecondsPerDay -
        offset.seconds();
    // A changeover night's events come from the date's own civil hours, as
    // in the exports, so none falls between two dates.
    return civil_date(result, midnight, *zone, {latitude, longitude, twilight_angle});
  };
  site.offset_at = [zone = std::move(zone)](std::int64_t instant) {
    return offset_at_instant(*zone, instant);
  };
  return site;
}

}  // namespace varnel
