/*
 * Turns a UT Julian date into Delta T in seconds, the amount apparent_sky.cpp adds to UT to get
 * TT. The date becomes a decimal year, which picks one fitted polynomial or the long-term
 * parabola. Nothing is stored between calls.
 */
#include "astro/delta_t.h"

#include <initializer_list>

namespace varnel::astro {
namespace {

constexpr double kJulianDateOfYear2000 = 2451544.5;  // 2000-01-01 0h UT
constexpr double kDaysPerGregorianYear = 365.2425;

// c0 + c1 t + c2 t^2 + ..., the coefficients in rising powers.
double polynomial(double t, std::initializer_list<double> coefficients) {
  double sum = 0;
  // Starting at 1 lets c0 enter unscaled.
  double power = 1;
  for (const double c : coefficients) {
    sum += c * power;
    power *= t;
  }
  return sum;
}

// The long-term parabola of the tidal braking, the model before -500 and
// after 2150.
double parabola(double y) {
  const double u = (y - 1820) / 100;
  return -20 + 32 * u * u;
}

// One expression for each span of years, as published.
double delta_t_of_decimal_year(double y) {
  // The tests run in ascending order, each relying on those before it having failed, so a boundary
  // year belongs to the later span.
  if (y < -500) return parabola(y);
  if (y < 500) {
    return polynomial(
        y / 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521});
  }
  if (y < 1600) {
    return polynomial((y - 1000) / 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463,
                                         -0.005050998, 0.0083572073});
  }
  // From here to 2050 t counts years, not centuries; the .0 in the divisors prevents integer
  // division, which would give 0.
  if (y < 1700) return polynomial(y - 1600, {120, -0.9808, -0.01532, 1 / 7129.0});
  if (y < 1800) {
    return polynomial(y - 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1 / 1174000.0});
  }
  if (y < 1860) {
    return polynomial(y - 1800, {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272,
                                 -0.0000001699, 0.000000000875});
  }
  if (y < 1900) {
    return polynomial(y - 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1 / 233174.0});
  }
  if (y < 1920) {
    return polynomial(y - 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197});
  }
  if (y < 1941) return polynomial(y - 1920, {21.20, 0.84493, -0.076100, 0.0020936});
  if (y < 1961) return polynomial(y - 1950, {29.07, 0.407, -1 / 233.0, 1 / 2547.0});
  if (y < 1986) return polynomial(y - 1975, {45.45, 1.067, -1 / 260.0, -1 / 718.0});
  if (y < 2005) {
    return polynomial(y - 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599});
  }
  if (y < 2050) return polynomial(y - 2000, {62.92, 0.32217, 0.005589});
  // The linear term joins the neighbouring spans: at 2050 it gives 149.28 - 56.28 = 93.0, matching
  // the polynomial above, and it vanishes at 2150.
  if (y < 2150) return parabola(y) - 0.5628 * (2150 - y);
  return parabola(y);
}

}  // namespace

double decimal_year(double julian_date_ut) {
  // For example, 2451545.0 gives 2000 + 0.5 / 365.2425, about 2000.0014.
  return 2000 + (julian_date_ut - kJulianDateOfYear2000) / kDaysPerGregorianYear;
}

double delta_t_seconds(double julian_date_ut) {
  return delta_t_of_decimal_year(decimal_year(julian_date_ut));
}

}  // namespace varnel::astro
