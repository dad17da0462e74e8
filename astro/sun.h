#pragma once
// The Sun: position for the searches, ecliptic longitude for the Moon's
// phase, local sidereal time and the equation of time.

#include <cstdint>

namespace varnel::astro {

// Right ascension and declination in radians (ra not reduced: it runs from
// -pi/2 to 5pi/2) and the distance (astronomical units for the Sun, Earth
// radii for the Moon).
struct EquatorialPosition {
  double ra = 0;
  double dec = 0;
  double distance = 0;
};

// d: days from J2000.0.
EquatorialPosition sun_position(double d);

struct SunLongitude {
  double longitude = 0;  // degrees in (0, 360]
  double latitude = 0;   // always 0
  double anomaly = 0;    // mean anomaly, degrees, not reduced
};

// day_count: days from 1980 January 0.0 UT.
SunLongitude sun_ecliptic_longitude(double day_count);

struct SiderealTime {
  double centuries = 0;  // from J2000.0
  double theta = 0;      // local sidereal time, radians in [0, 6.2831853)
};

// d: days from J2000.0 at 0h UT of the date; ut: the wanted moment in days
// after that 0h UT; lon: east longitude in turns (degrees / 360).
SiderealTime sidereal_time(double d, double ut, double lon);

// The equation of time at 12h UT of the date, in minutes of time, positive
// when the apparent Sun is ahead of the mean Sun.
float equation_of_time_minutes(std::int32_t julian_day);

}  // namespace varnel::astro
