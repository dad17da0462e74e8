#include "driver/day.h"

#include "driver/dst.h"

namespace varnel {

void nextdate(SiteConfig& site, RunState& run) {
  run.date.currentJd += 1;
  dayprep(site.standardZone, site, run.date);
  run.dayNumber = run.dayCounter - static_cast<double>(site.zoneInEffect) / 24 + 1.0;
}

astro::DayInput dayinput(const SiteConfig& site, const RunState& run, std::int16_t twilightAngle) {
  astro::DayInput in;
  in.latitude = site.latitude;
  in.longitude = site.longitude;
  in.zone = site.zoneInEffect;
  in.twilightAngle = twilightAngle;
  in.year = run.date.year;
  in.month = run.date.month;
  in.day = run.date.day;
  in.dayNumber = run.date.currentJd;
  in.dayCount = run.dayNumber;
  in.oneLine = run.output.oneLine;
  in.printerOnly = run.output.printerOnly;
  return in;
}

DayStatuses computeday(const SiteConfig& site, const RunState& run, std::int16_t twilightAngle,
                       astro::DayListener& listener) {
  const astro::DayInput in = dayinput(site, run, twilightAngle);
  DayStatuses statuses;
  statuses.sun = astro::computesun(in, listener);
  astro::MoonResult moon;
  statuses.moon = astro::computemoon(in, listener, moon);
  return statuses;
}

}  // namespace varnel
