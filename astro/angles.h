#pragma once
// Small angle functions shared by the Sun and Moon theories.

namespace varnel::astro {

// A value in revolutions turned into radians of its fraction of a turn.
double revolutions_to_radians(double revolutions);

// atan(y / x), plus pi when x <= 0: a result in (-pi/2, 3pi/2).
double arctan2(double y, double x);

// x reduced into (0, p]: exact multiples of p, 0 included, give p.
double reduce_to_range(double x, double p);

// The whole minutes in the fractional part of x: |trunc(frac(x) * 60)|.
float whole_minutes_of(double x);

}  // namespace varnel::astro
