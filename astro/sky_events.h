#pragma once
// The instants of the Moon's phases and of the equinoxes and solstices, to
// the second: the apparent geocentric ecliptic longitude of the Moon less
// that of the Sun reaching 0, 90, 180 and 270 degrees, and the Sun's
// reaching the same (apparent_sky.h).
//
// Instants are seconds since the Unix epoch in UT, rounded to the second:
// the type of every instant of the program, so a phase compares with "now"
// and is written in a zone like any other event. The theory is made for
// 1800-2200, where the instants hold to well within a minute; further out
// they are still computed, less and less accurately (Delta T above all).

#include <array>
#include <cstdint>
#include <vector>

namespace varnel::astro {

enum class MoonQuarter {
  kNewMoon = 0,       // elongation 0
  kFirstQuarter = 1,  // 90
  kFullMoon = 2,      // 180
  kLastQuarter = 3,   // 270
};

struct MoonPhaseEvent {
  MoonQuarter quarter = MoonQuarter::kNewMoon;
  std::int64_t instant = 0;
};

// Every phase at or after `from` and before `until`, in time order. Each
// phase costs about 0.15 ms (a year's some 8 ms): the caller bounds the span.
std::vector<MoonPhaseEvent> moon_phases_between(std::int64_t from, std::int64_t until);

// The first phase after `after` (strictly later), and the first of one kind.
MoonPhaseEvent next_moon_phase(std::int64_t after);
MoonPhaseEvent next_moon_phase(std::int64_t after, MoonQuarter quarter);

enum class Season {
  kMarchEquinox = 0,      // the Sun's longitude 0
  kJuneSolstice = 1,      // 90
  kSeptemberEquinox = 2,  // 180
  kDecemberSolstice = 3,  // 270
};

struct SeasonEvent {
  Season season = Season::kMarchEquinox;
  std::int64_t instant = 0;
};

// The four of a calendar year (Gregorian, the year of their UT date), in
// time order. The year is to lie within +-100000.
std::array<SeasonEvent, 4> seasons_of_year(std::int32_t year);

}  // namespace varnel::astro
