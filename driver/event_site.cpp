#include "driver/event_site.h"

#include "driver/civil_date.h"
#include "driver/cli_options.h"

namespace varnel {

EventSite zoned_event_site(double latitude, double longitude, std::shared_ptr<const TimeZone> zone,
                           std::int16_t twilight_angle) {
  EventSite site;
  site.compute = [=](std::int32_t julian_day) {
    // The events of the date's own civil hours, as in the exports, so none
    // falls between two dates or on two.
    CivilDate civil = civil_date_at(*zone, {latitude, longitude, twilight_angle}, julian_day);
    return ZonedDay{std::move(civil.result), civil.midnight_utc};
  };
  site.offset_at = [zone](std::int64_t instant) {
    // The local date: the UTC date moved by its own offset; then the offset
    // the zone shows an instant of that date with.
    const std::int32_t utc_day = julian_day_at(instant, 0);
    const ZoneOffset utc_day_offset = zone->date_offset(date_of_julian_day(utc_day));
    const CalendarDate date = date_of_julian_day(
        julian_day_at(instant, static_cast<std::int64_t>(utc_day_offset.minutes) * 60));
    const ZoneOffset shown = zone->event_offset(instant, date, zone->date_offset(date));
    return static_cast<std::int64_t>(shown.minutes) * 60;
  };
  return site;
}

}  // namespace varnel
