#pragma once
// The Moon: position for the rise/set search, ecliptic longitude and phase
// angle, colongitude.

#include "astro/sun.h"

namespace varnel::astro {

// d: days from J2000.0. Distance in Earth radii.
EquatorialPosition moonpos(double d);

struct MoonLongitude {
  double longitude = 0;  // ecliptic longitude, degrees in (0, 360]
  double phase = 0;      // elongation from the Sun, degrees in (0, 360]; 360 is new moon
};

// sunLongitude, sunAnomaly: sunlong at the same instant (degrees);
// dayCount: days from 1980 January 0.0 UT.
MoonLongitude moonlong(double sunLongitude, double sunAnomaly, double dayCount);

// Selenographic longitude of the morning terminator, degrees in (0, 360].
double colong(double sunLongitude, double moonLongitude);

}  // namespace varnel::astro
