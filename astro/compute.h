#pragma once
// The entry point of the engine: one date's inputs in, its DayResult out.

#include <cstdint>

#include "astro/day_result.h"
#include "astro/observer.h"
#include "astro/sun.h"

namespace varnel::astro {

// The inputs of one date, set by the driver.
struct DayInput {
  double latitude = 0;   // degrees, north positive
  double longitude = 0;  // degrees, east positive
  float zone = 0;        // hours added to UT for local clock time on this date
  std::int16_t twilight_angle = kDefaultTwilightAngle;
  double year = 2000, month = 1, day = 1;  // values of the date's fields
  std::int32_t julian_day = 2451545;       // Julian day number of the date
  double day_count = 0;                    // D: days from 1980 January 0.0 UT of the Moon's instant
};

// The inputs of the date julian_day at a site, on a clock zone hours ahead of
// UT: its calendar fields and the day count of the local midnight that ends it.
DayInput day_input_at(double latitude, double longitude, float zone, std::int16_t twilight_angle,
                      std::int32_t julian_day);

// Computes every result of one date.
DayResult compute_day(const DayInput& in);

// The Sun's and the Moon's positions at the end midnight of the date last
// computed, kept by a caller that computes consecutive dates: a date that
// starts at that very instant (the same days from J2000.0, bit for bit)
// takes them instead of computing them again, so its results are the same.
struct MidnightPositions {
  bool kept = false;
  double days = 0;  // the instant, days from J2000.0
  EquatorialPosition sun;
  EquatorialPosition moon;
};

// compute_day, taking the date's start positions from midnight when they are
// the ones kept there, and keeping the date's end positions in it.
DayResult compute_day(const DayInput& in, MidnightPositions& midnight);

// The Moon's age in days at a phase angle (degrees); exactly 0 below a phase
// of 1.3 degrees, when the Moon counts as new.
float moon_age(double phase);

// The hours of darkness between the end of evening twilight and the
// beginning of morning twilight, from the twilight search's status and the
// last times it found: always within 0..24. 24 when the Sun stays deeper
// than the twilight angle all day, 0 when twilight is missing otherwise.
float hours_of_darkness(EventStatus status, float morning, float evening);

// The hours of a stretch of `length` hours that the Sun spends deeper than
// the twilight angle, from the twilight crossings in it (times in hours
// from its start, half a minute added) and whether it begins that deep:
// within 0..length. For a 24-hour date with one beginning and one end of
// twilight it is hours_of_darkness's value, computed the same way.
float hours_below(const CrossingList& crossings, bool starts_below, float length);

// The azimuths (degrees from north through east) of the Sun and of the
// Moon at the local midnight that starts the date of `in`.
struct StartAzimuths {
  float sun = 0;
  float moon = 0;
};
StartAzimuths azimuths_at_start(const DayInput& in);

}  // namespace varnel::astro
