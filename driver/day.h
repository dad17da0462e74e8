#pragma once
// One date's computation: the engine's shared inputs taken from the site and
// the run state, then computesun and computemoon into the presentation.

#include <cstdint>

#include "astro/compute.h"
#include "driver/run_state.h"

namespace varnel {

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
