#pragma once
// Delta T, the difference TT - UT between the uniform time scale of the
// ephemerides and the time kept by the Earth's rotation.

namespace varnel::astro {

// The decimal year of an instant given as a Julian date (UT): the year plus
// the fraction of a mean Gregorian year gone since January 1, 0h (so the
// middle of a month is year + (month - 0.5) / 12, as the polynomials below
// count it).
double decimal_year(double julian_date_ut);

// TT - UT in seconds at an instant given as a Julian date (UT), by the
// polynomial expressions of Espenak and Meeus (Five Millennium Canon of
// Solar Eclipses, NASA/TP-2006-214141; "Polynomial Expressions for Delta T"
// on NASA's eclipse pages). Measured values are smoothed by them from 1800
// to about 2005; after that they are a prediction (a parabola from 2150 on)
// that can differ from the Earth's real rotation, and from other models, by
// minutes near 2200.
double delta_t_seconds(double julian_date_ut);

}  // namespace varnel::astro
