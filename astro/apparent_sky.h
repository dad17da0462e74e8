#pragma once
// The Sun and the Moon as seen from the Earth's centre, to a few arcseconds:
// the theory behind the Moon's phases, the seasons and the Moon's lit
// fraction (sky_events.h). It is separate from the compact theory of the
// classic screens (sun.h, moon.h), whose figures stay as they are.
//
// The Moon is ERFA's eraMoon98 (geocentric, GCRS), the Sun the reverse of
// the Earth's heliocentric position of eraEpv00. Apparent places take the
// light time of both, the Sun's annual aberration, and the precession
// (IAU 2006) and nutation (IAU 2000B) of date. TT comes from UT by Delta T
// (delta_t.h).
//
// Instants are seconds since the Unix epoch, counted in UT, as everywhere
// in the program; UT here is the Earth's rotation time, within a second of
// the civil UTC the Unix clock keeps.

#include <cstdint>

namespace varnel::astro {

// 2000-01-01 12:00 UT, J2000.0, as a Unix instant.
inline constexpr std::int64_t kUnixSecondsAtJ2000 = 946728000;
// Days from J2000.0 (UT) of a Unix instant, and back.
double days_from_j2000(double unix_seconds);
double unix_seconds_of(double days_from_j2000);

// Right ascension and declination on the true equator and equinox of date.
struct ApparentPlace {
  double right_ascension_hours = 0;  // [0, 24)
  double declination_degrees = 0;
};

struct SunAndMoon {
  ApparentPlace sun;
  ApparentPlace moon;
  double moon_distance_km = 0;  // from the Earth's centre
  // The angle Sun - Moon - Earth: 0 at a full Moon, 180 at a new Moon.
  double moon_phase_angle_degrees = 0;
  // The fraction of the Moon's disk that is lit, 0..1: (1 + cos phase angle) / 2.
  double moon_lit_fraction = 0;
};

// The Sun and the Moon at an instant.
SunAndMoon sun_and_moon_at(std::int64_t instant);

// An apparent geocentric ecliptic longitude of date, degrees in [0, 360),
// and how fast it grows, degrees a day.
struct EclipticLongitude {
  double degrees = 0;
  double degrees_per_day = 0;
};

// The Sun's and the Moon's at an instant in days from J2000.0 (UT): what the
// searches for the phases and the seasons follow.
struct ApparentLongitudes {
  EclipticLongitude sun;
  EclipticLongitude moon;
};
ApparentLongitudes apparent_longitudes(double days_ut);
EclipticLongitude apparent_sun_longitude(double days_ut);

}  // namespace varnel::astro
