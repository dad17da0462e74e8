#pragma once
// The dates of a run: stepping to the next date, the engine's inputs from the
// site and the run state, and what the screen run does with each result.

#include <cstdint>
#include <functional>

#include "astro/compute.h"
#include "driver/run_state.h"
#include "present/printout.h"
#include "present/results.h"

namespace varnel {

// Steps the run to its next date: the date after run.date.current_jd, its
// calendar fields and the zone in effect on it (prepare_date_fields), then the day count
// D of that date (the local midnight that ends it) with that date's own zone.
void advance_date(const SiteConfig& site, RunState& run);

astro::DayInput day_input(const SiteConfig& site, const RunState& run, std::int16_t twilight_angle);

// The result of the date in run.date with the day count run.day_count.
astro::DayResult compute_site_day(const SiteConfig& site, const RunState& run,
                                  std::int16_t twilight_angle);

// What the screen run does with one date's result: the results screen, then
// the date's printout when one is selected. A printer failure is reported
// and abandons the printout; the screen results go on.
void show_day(const astro::DayResult& day, ResultsFormatter& screen, RunState& run,
              const SiteConfig& site, PrinterLink& printer);

enum class RunStep { kNextDate, kStop };

// The run loop over run.begin_jd .. run.end_jd: for each date advance_date, then
// compute_site_day, then after_date with the result; ends after the last date or
// when after_date says kStop.
void run_date_range(SiteConfig& site, RunState& run, std::int16_t twilight_angle,
                    const std::function<RunStep(const astro::DayResult&)>& after_date);

}  // namespace varnel
