#include "driver/event_site.h"

#include <chrono>

#include "astro/calendar.h"
#include "astro/compute.h"

namespace varnel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int32_t kUnixEpochJulianDay = 2440588;

CalendarDate calendar_date(std::int32_t julian_day) {
  const std::chrono::year_month_day ymd{
      std::chrono::sys_days{std::chrono::days(julian_day - kUnixEpochJulianDay)}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace

EventSite zoned_event_site(double latitude, double longitude, std::shared_ptr<const TimeZone> zone,
                           std::int16_t twilight_angle) {
  EventSite site;
  site.compute = [=](std::int32_t julian_day) {
    const CalendarDate date = calendar_date(julian_day);
    const ZoneOffset offset = zone->date_offset(date);
    astro::DayInput in;
    in.latitude = latitude;
    in.longitude = longitude;
    in.zone = offset.hours;
    in.twilight_angle = twilight_angle;
    in.year = date.year;
    in.month = date.month;
    in.day = date.day;
    in.julian_day = julian_day;
    // The day count of the local midnight that ends the date, formed with
    // the date's own offset, as the results screen's run forms it.
    in.day_count =
        (julian_day - astro::kDayCountEpoch) - static_cast<double>(offset.hours) / 24 + 1.0;
    ZonedDay day;
    day.result = astro::compute_day(in);
    day.midnight = (static_cast<std::int64_t>(julian_day) - kUnixEpochJulianDay) * kSecondsPerDay -
                   static_cast<std::int64_t>(offset.minutes) * 60;
    return day;
  };
  site.offset_at = [zone](std::int64_t instant) {
    // The local date: the UTC date moved by its own offset; then the offset
    // the zone shows an instant of that date with.
    const std::int32_t utc_day = julian_day_at(instant, 0);
    const ZoneOffset utc_day_offset = zone->date_offset(calendar_date(utc_day));
    const CalendarDate date = calendar_date(
        julian_day_at(instant, static_cast<std::int64_t>(utc_day_offset.minutes) * 60));
    const ZoneOffset shown = zone->event_offset(instant, date, zone->date_offset(date));
    return static_cast<std::int64_t>(shown.minutes) * 60;
  };
  return site;
}

}  // namespace varnel
