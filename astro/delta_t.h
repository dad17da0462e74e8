#pragma once
// Delta T, the difference TT - UT between the uniform time scale of the
// ephemerides and the time kept by the Earth's rotation.

namespace varnel::astro {

// The decimal year of an instant given as a Julian date (UT): 2000 plus the
// mean Gregorian years (365.2425 days) since 2000-01-01 0h UT. It is the
// year at January 1, 0h (within the day the leap years move it) and about
// year + (month - 0.5) / 12 in the middle of a month, as the polynomials
// below count it.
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
