#include "driver/event_site.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "driver/day.h"
#include "driver/dst.h"

namespace varnel {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int32_t kUnixEpochJulianDay = 2440588;

std::int64_t offset_seconds(float hours) { return std::llround(static_cast<double>(hours) * 3600); }

// The site with the date's zone in effect and the run state of that date,
// as the run loop steps to it.
struct ClassicDate {
  SiteConfig site;
  RunState run;
};

ClassicDate classic_date(const SiteConfig& base, std::int32_t julian_day) {
  ClassicDate date{base, {}};
  date.run.dayCounter = julian_day - astro::kDayCountEpoch;
  date.run.date.currentJd = julian_day - 1;
  nextdate(date.site, date.run);
  return date;
}

}  // namespace

EventSite classic_event_site(const SiteConfig& site, std::int16_t twilight_angle) {
  EventSite events;
  events.compute = [site, twilight_angle](std::int32_t julian_day) {
    const ClassicDate date = classic_date(site, julian_day);
    ZonedDay day;
    day.result = astro::compute_day(dayinput(date.site, date.run, twilight_angle));
    day.midnight = (static_cast<std::int64_t>(julian_day) - kUnixEpochJulianDay) * kSecondsPerDay -
                   offset_seconds(date.site.zoneInEffect);
    return day;
  };
  events.offset_at = [site](std::int64_t instant) {
    // The local date by the standard offset, then that date's offset.
    const std::int32_t julian_day = julian_day_at(instant, offset_seconds(site.standardZone));
    return offset_seconds(classic_date(site, julian_day).site.zoneInEffect);
  };
  return events;
}

}  // namespace varnel
