#include "driver/day.h"

#include "astro/calendar.h"
#include "driver/dst.h"
#include "driver/zone.h"

namespace varnel {

void nextdate(SiteConfig& site, RunState& run) {
  run.date.currentJd += 1;
  dayprep(site.standardZone, site, run.date);
  if (run.zone != nullptr) {
    const ZoneOffset offset = run.zone->date_offset(
        {static_cast<int>(run.date.year), static_cast<int>(run.date.month),
         static_cast<int>(run.date.day)});
    site.zoneInEffect = offset.hours;
    // The screen has room for five letters after a time ("AEDT", "+0545").
    site.zoneAbbrev = offset.abbreviation.size() <= 5 ? offset.abbreviation : std::string();
  }
  run.dayCount = astro::day_count_at_date_end(run.date.currentJd, site.zoneInEffect);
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
  in.dayCount = run.dayCount;
  return in;
}

astro::DayResult computeday(const SiteConfig& site, const RunState& run,
                            std::int16_t twilightAngle) {
  return astro::compute_day(dayinput(site, run, twilightAngle));
}

void showday(const astro::DayResult& day, ResultsFormatter& screen, RunState& run,
             const SiteConfig& site, PrinterLink& printer) {
  screen.show(day);
  if (run.output.printMode != kNoPrintout) {
    printday(PrintoutRecords{run.output, run.print, run.dayTexts, run.date, site}, printer);
  }
}

void rundates(SiteConfig& site, RunState& run, std::int16_t twilightAngle,
              const std::function<RunStep(const astro::DayResult&)>& afterDate) {
  run.date.currentJd = run.beginJd - 1;
  // Each date's end midnight is the next date's start when the zone stays.
  astro::MidnightPositions midnight;
  do {
    // The day count comes after the date's daylight-time step, so a summer
    // date's Moon does not depend on the date before it.
    nextdate(site, run);
    if (afterDate(astro::compute_day(dayinput(site, run, twilightAngle), midnight)) ==
        RunStep::kStop) {
      return;
    }
  } while (run.date.currentJd < run.endJd);
}

}  // namespace varnel
