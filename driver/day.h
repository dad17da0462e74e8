#pragma once
// One date's computation: the engine's shared inputs taken from the site and
// the run state, then computesun and computemoon into the presentation.

#include <cstdint>

#include "astro/compute.h"
#include "driver/run_state.h"

namespace varnel {

// Steps the run to its next date: the date after run.date.currentJd, its
// calendar fields and the zone in effect on it (dayprep), then D, the day
// count of the local midnight that ends the date, formed with that date's
// own zone (widened before the division) from run.dayCounter.
void nextdate(SiteConfig& site, RunState& run);

astro::DayInput dayinput(const SiteConfig& site, const RunState& run, std::int16_t twilightAngle);

struct DayStatuses {
  std::int16_t sun = 0;
  std::int16_t moon = 0;
};

// Runs computesun then computemoon for the date in run.date with the day
// count run.dayNumber, handing every value to listener.
DayStatuses computeday(const SiteConfig& site, const RunState& run, std::int16_t twilightAngle,
                       astro::DayListener& listener);

}  // namespace varnel
