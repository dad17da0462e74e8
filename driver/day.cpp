#include "driver/day.h"

#include "astro/calendar.h"
#include "driver/dst.h"
#include "driver/zone.h"

namespace varnel {

void advance_date(const SiteConfig& site, RunState& run) {
  run.date.current_jd += 1;
  prepare_date_fields(site, run.date);
  if (run.zone != nullptr) {
    const ZoneOffset offset = run.zone->date_offset(astro::calendar_date_of(run.date.current_jd));
    run.date.zone_in_effect = offset.engine_hours();
    // The screen has room for five letters after a time ("AEDT", "+0545").
    run.date.zone_abbrev = offset.abbreviation.size() <= 5 ? offset.abbreviation : std::string();
  }
  run.day_count = astro::day_count_at_date_end(run.date.current_jd, run.date.zone_in_effect);
}

astro::DayInput day_input(const SiteConfig& site, const RunState& run,
                          std::int16_t twilight_angle) {
  astro::DayInput in;
  in.latitude = site.latitude;
  in.longitude = site.longitude;
  in.zone = run.date.zone_in_effect;
  in.twilight_angle = twilight_angle;
  in.year = run.date.year;
  in.month = run.date.month;
  in.day = run.date.day;
  in.julian_day = run.date.current_jd;
  in.day_count = run.day_count;
  return in;
}

astro::DayResult compute_site_day(const SiteConfig& site, const RunState& run,
                                  std::int16_t twilight_angle) {
  return astro::compute_day(day_input(site, run, twilight_angle));
}

void show_day(const astro::DayResult& day, ResultsFormatter& screen, RunState& run,
              const SiteConfig& site, PrinterLink& printer) {
  screen.show(day);
  if (run.output.print_mode != kNoPrintout) {
    print_day(PrintoutRecords{run.output, run.print, run.day_texts, run.date, site}, printer);
  }
}

void run_date_range(SiteConfig& site, RunState& run, std::int16_t twilight_angle,
                    const std::function<RunStep(const astro::DayResult&)>& after_date) {
  run.date.current_jd = run.begin_jd - 1;
  // Each date's end midnight is the next date's start when the zone stays.
  astro::MidnightPositions midnight;
  do {
    // The day count comes after the date's daylight-time step, so a summer
    // date's Moon does not depend on the date before it.
    advance_date(site, run);
    if (after_date(astro::compute_day(day_input(site, run, twilight_angle), midnight)) ==
        RunStep::kStop) {
      return;
    }
  } while (run.date.current_jd < run.end_jd);
}

}  // namespace varnel
