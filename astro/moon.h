#pragma once
// The Moon: position for the rise/set search, ecliptic longitude and phase
// angle, colongitude.

#include "astro/sun.h"

namespace varnel::astro {

// d: days from J2000.0. Distance in Earth radii.
EquatorialPosition moon_position(double d);

struct MoonLongitude {
  double longitude = 0;  // ecliptic longitude, degrees in (0, 360]
  double phase = 0;      // elongation from the Sun, degrees in (0, 360]; 360 is new moon
};

// sun_longitude, sun_anomaly: sun_ecliptic_longitude at the same instant (degrees);
// day_count: days from 1980 January 0.0 UT.
MoonLongitude moon_ecliptic_longitude(double sun_longitude, double sun_anomaly, double day_count);

// Selenographic longitude of the morning terminator, degrees in (0, 360].
double moon_colongitude(double sun_longitude, double moon_longitude);

}  // namespace varnel::astro
