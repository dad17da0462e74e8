#pragma once
// The two entry points that compute one date and hand its values to a
// listener: computesun, then computemoon.

#include <cstdint>

#include "astro/day_result.h"
#include "astro/listener.h"

namespace varnel::astro {

// The shared inputs of one date, set by the driver before each pair of calls.
struct DayInput {
  double latitude = 0;       // degrees, north positive
  double longitude = 0;      // degrees, east positive
  float zone = 0;            // hours added to UT for local clock time on this date
  std::int16_t twilightAngle = 18;
  double year = 2000, month = 1, day = 1;  // values of the date's fields
  std::int32_t dayNumber = 2451545;        // Julian day number of the date
  double dayCount = 0;       // D: days from 1980 January 0.0 UT of the Moon's instant
  bool oneLine = false;      // switch N: only the rise/set/twilight values are wanted
  bool printerOnly = false;  // switch P
};

struct MoonResult {
  double ra = 0, dec = 0;           // degrees at the end-of-date midnight, ra in [0, 360)
  double sunLongitude = 0, sunAnomaly = 0;  // sunlong at D, degrees
};

// Computes every result of one date.
DayResult compute_day(const DayInput& in);

// Returns the Sun status (0..4).
std::int16_t computesun(const DayInput& in, DayListener& out);
// Returns the Moon status (0..4).
std::int16_t computemoon(const DayInput& in, DayListener& out, MoonResult& result);

}  // namespace varnel::astro
