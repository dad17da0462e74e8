#include "astro/sky_events.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "astro/apparent_sky.h"
#include "astro/calendar.h"

namespace varnel::astro {
namespace {

constexpr double kMeanSynodicMonthDays = 29.530588853;
constexpr double kDegreesPerQuarter = 90;
constexpr double kSecondsPerDay = 86400;
// Newton's steps stop after a step under a second. The error left after a
// step h is about (f'' / 2f') h^2: for the Moon's elongation f'' / 2f' is
// at most some 3e-7 / s (its rate goes between about 10 and 15 degrees a
// day), for the Sun's longitude far less. So a phase or a season comes out
// within a microsecond of its exact instant, and the same second whichever
// search finds it (from a nearer or a farther guess), but for the rare
// instant within a microsecond of a half second. A guess half a day off
// takes three steps; the cap is only a guard.
constexpr double kLastStepDays = 1 / kSecondsPerDay;
constexpr int kMostSteps = 12;

// An angle in degrees brought into [-180, 180).
double signed_degrees(double degrees) { return degrees - 360 * std::floor(degrees / 360 + 0.5); }

// The instant (days from J2000.0, UT) at which a longitude that grows
// steadily reaches `target` (degrees), by Newton's steps from a guess well
// within a quarter turn of it.
template <typename Longitude>
double instant_of_longitude(Longitude longitude_at, double target, double guess) {
  double days = guess;
  for (int step = 0; step < kMostSteps; ++step) {
    const EclipticLongitude at = longitude_at(days);
    const double change = signed_degrees(target - at.degrees) / at.degrees_per_day;
    days += change;
    if (std::fabs(change) < kLastStepDays) break;
  }
  return days;
}

// The Moon's elongation east of the Sun, degrees in [0, 360), with its rate.
EclipticLongitude elongation_at(double days) {
  const ApparentLongitudes at = apparent_longitudes(days);
  const double degrees = at.moon.degrees - at.sun.degrees;
  return {degrees - 360 * std::floor(degrees / 360),
          at.moon.degrees_per_day - at.sun.degrees_per_day};
}

// A found instant rounded to the second, saturated at the ends of int64.
std::int64_t whole_seconds(double days) {
  const double seconds = std::floor(unix_seconds_of(days) + 0.5);
  if (seconds >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (seconds <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(seconds);
}

// A phase at its exact instant (days from J2000.0, UT).
struct ExactPhase {
  int quarter = 0;  // MoonQuarter's value
  double days = 0;
};

ExactPhase phase_near(int quarter, double guess) {
  const double target = quarter * kDegreesPerQuarter;
  return {quarter, instant_of_longitude(elongation_at, target, guess)};
}

// The first phase whose exact instant is later than `days`.
ExactPhase first_phase_after(double days) {
  const double elongation = elongation_at(days).degrees;
  // 1..4; an elongation a hair below 360 that rounded up to it is just
  // before a new Moon.
  const double quarters = std::min(std::floor(elongation / kDegreesPerQuarter) + 1, 4.0);
  const double guess =
      days + (quarters * kDegreesPerQuarter - elongation) * kMeanSynodicMonthDays / 360;
  return phase_near(static_cast<int>(quarters) % 4, guess);
}

// The phase after a found one: a mean quarter of a lunation later, give or
// take a day.
ExactPhase phase_after(const ExactPhase& phase) {
  return phase_near((phase.quarter + 1) % 4, phase.days + kMeanSynodicMonthDays / 4);
}

// An instant rounded to the second is after `after` when the exact one is
// later than after + 0.5 s, and at or after `from` when it is later than
// from - 0.5 s.
double days_of_seconds(std::int64_t seconds, double shift) {
  return days_from_j2000(static_cast<double>(seconds) + shift);
}

MoonPhaseEvent event_of(const ExactPhase& phase) {
  return {static_cast<MoonQuarter>(phase.quarter), whole_seconds(phase.days)};
}

}  // namespace

MoonPhaseEvent next_moon_phase(std::int64_t after) {
  return event_of(first_phase_after(days_of_seconds(after, 0.5)));
}

MoonPhaseEvent next_moon_phase(std::int64_t after, MoonQuarter quarter) {
  ExactPhase phase = first_phase_after(days_of_seconds(after, 0.5));
  while (phase.quarter != static_cast<int>(quarter)) phase = phase_after(phase);
  return event_of(phase);
}

std::vector<MoonPhaseEvent> moon_phases_between(std::int64_t from, std::int64_t until) {
  std::vector<MoonPhaseEvent> phases;
  if (from >= until) return phases;
  for (ExactPhase phase = first_phase_after(days_of_seconds(from, -0.5));;
       phase = phase_after(phase)) {
    const MoonPhaseEvent event = event_of(phase);
    if (event.instant >= until) break;
    phases.push_back(event);
  }
  return phases;
}

std::array<SeasonEvent, 4> seasons_of_year(std::int32_t year) {
  // Each search starts from the date the event most often falls on, at 0h UT.
  struct Start {
    Season season;
    std::int32_t month, day;
  };
  constexpr std::array<Start, 4> kStarts{{{Season::kMarchEquinox, 3, 20},
                                          {Season::kJuneSolstice, 6, 21},
                                          {Season::kSeptemberEquinox, 9, 22},
                                          {Season::kDecemberSolstice, 12, 21}}};
  std::array<SeasonEvent, 4> seasons{};
  for (std::size_t i = 0; i < kStarts.size(); ++i) {
    const Start& start = kStarts[i];
    const double guess = julian_day_number(start.month, start.day, year) - 0.5 - kJ2000;
    const double target = static_cast<double>(start.season) * kDegreesPerQuarter;
    seasons[i] = {start.season,
                  whole_seconds(instant_of_longitude(apparent_sun_longitude, target, guess))};
  }
  return seasons;
}

}  // namespace varnel::astro
