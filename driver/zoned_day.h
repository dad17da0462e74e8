#pragma once
// One date computed in a zone: its results, and the instant their crossing
// times count hours from (the local midnight that starts the date).

#include <cstdint>

#include "astro/day_result.h"

namespace varnel {

struct ZonedDay {
  astro::DayResult result;
  std::int64_t midnight_utc = 0;  // seconds from 1970-01-01T00:00Z
  bool skipped = false;           // the zone skips the date: no hours, no events
};

}  // namespace varnel
