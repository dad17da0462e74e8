/*
 * Evaluates short trigonometric series for the Moon by two independent routes. The first turns
 * days from J2000.0 into equatorial coordinates in radians plus a distance. The second works in
 * degrees from a 1980 day count and the Sun's longitude and anomaly, which must be computed
 * beforehand for the same instant. The two day counts are not interchangeable. No state is kept
 * between calls.
 */
#include "astro/moon.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"

namespace varnel::astro {

// Sums three series, v, u and w, over shared angles, then converts them to coordinates. The right
// ascension is not reduced to one turn here, so a table of positions needs unwrap_right_ascensions
// before interpolation.
EquatorialPosition moon_position(double d) {
  const double l = revolutions_to_radians(single(0.606434f) + 0.03660110129 * d);  // mean longitude
  const double m = revolutions_to_radians(single(0.374897f) + 0.03629164709 * d);  // mean anomaly
  const double f =
      revolutions_to_radians(single(0.259091f) + 0.0367481952 * d);  // argument of latitude
  const double e =
      revolutions_to_radians(single(0.827362f) + 0.03386319198 * d);  // mean elongation
  // The rate is negative because the node moves backwards, one turn in about 6800 days.
  const double n = revolutions_to_radians(single(0.347343f) - 0.00014709391 * d);  // node
  const double g =
      revolutions_to_radians(single(0.993126f) + 0.0027377785 * d);  // Sun's mean anomaly

  // The terms are summed in this order.
  double v = 0;
  // Floating-point addition is not associative, so regrouping terms can change the last bits.
  v = v + single(0.39558f) * std::sin(f + n);
  v = v + single(0.082f) * std::sin(f);
  v = v + single(0.03257f) * std::sin(m - f - n);
  v = v + single(0.01092f) * std::sin(m + f + n);
  v = v + single(0.00666f) * std::sin(m - f);
  v = v - single(0.00644f) * std::sin(m + f - 2 * e + n);
  v = v - single(0.00331f) * std::sin(f - 2 * e + n);
  v = v - single(0.00304f) * std::sin(f - 2 * e);
  v = v - single(0.0024f) * std::sin(m - f - 2 * e - n);
  v = v + single(0.00226f) * std::sin(m + f);
  v = v - single(0.00108f) * std::sin(m + f - 2 * e);
  v = v - single(0.00079f) * std::sin(f - n);
  v = v + single(0.00078f) * std::sin(f + 2 * e + n);

  double u = 1;
  // The coefficients total under 0.15, so u stays between 0.85 and 1.15 and its square root is
  // real.
  u = u - single(0.10828f) * std::cos(m);
  u = u - single(0.0188f) * std::cos(m - 2 * e);
  u = u - single(0.01479f) * std::cos(2 * e);
  u = u + single(0.00181f) * std::cos(2 * m - 2 * e);
  u = u - single(0.00147f) * std::cos(2 * m);
  u = u - single(0.00105f) * std::cos(2 * e - g);
  u = u - single(0.00075f) * std::cos(m - 2 * e + g);

  double w = 0;
  w = w + single(0.10478f) * std::sin(m);
  w = w - single(0.04105f) * std::sin(2 * f + 2 * n);
  w = w - single(0.0213f) * std::sin(m - 2 * e);
  w = w - single(0.01779f) * std::sin(2 * f + n);
  w = w + single(0.01774f) * std::sin(n);
  w = w + single(0.00987f) * std::sin(2 * e);
  w = w - single(0.00338f) * std::sin(m - 2 * f - 2 * n);
  w = w - single(0.00309f) * std::sin(g);
  w = w - single(0.0019f) * std::sin(2 * f);
  w = w - single(0.00144f) * std::sin(m + n);
  w = w - single(0.00144f) * std::sin(m - 2 * f - n);
  w = w - single(0.00113f) * std::sin(m + 2 * f + 2 * n);
  w = w - single(0.00094f) * std::sin(m - 2 * e + g);
  w = w - single(0.00092f) * std::sin(2 * m - 2 * e);

  EquatorialPosition position;
  double s = w / std::sqrt(u - v * v);
  // atan(s / sqrt(1 - s * s)) is the arcsine of s. The coefficients keep |s| below about 0.31 here
  // and 0.6 for the declination, so the divisor cannot reach zero.
  position.ra = l + std::atan(s / std::sqrt(1 - s * s));
  s = v / std::sqrt(u);
  position.dec = std::atan(s / std::sqrt(1 - s * s));
  position.distance = single(60.40974f) * std::sqrt(u);
  return position;
}

MoonLongitude moon_ecliptic_longitude(double sun_longitude, double sun_anomaly, double day_count) {
  const double k = degrees_per_radian();
  const auto sine = [k](double degrees) { return std::sin(degrees / k); };

  double l =
      reduce_to_range(single(13.1764f) * day_count + single(64.9755f), 360);  // mean longitude
  double anomaly = reduce_to_range(l - single(0.111404f) * day_count - single(349.383f), 360);
  double node = reduce_to_range(single(151.9504f) - single(0.0529539f) * day_count, 360);

  const double evection = single(1.2739f) * sine(2 * (l - sun_longitude) - anomaly);
  const double annual = single(0.1858f) * sine(sun_anomaly);
  const double third = single(0.37f) * sine(sun_anomaly);
  // The anomaly must be corrected before the next line takes its sine for the largest term.
  anomaly = anomaly + evection - annual - third;
  l = l + evection + single(6.2886f) * sine(anomaly) - annual + single(0.214f) * sine(2 * anomaly);
  l = l + single(0.6583f) * sine(2 * (l - sun_longitude));  // true orbital longitude, not reduced
  node = node - single(0.16f) * sine(sun_anomaly);

  const double y = sine(l - node) * std::cos(single(5.145396f) / k);
  const double x = std::cos((l - node) / k);

  MoonLongitude result;
  // Projects the orbital longitude onto the ecliptic: the angle is measured from the node, so the
  // node is added back.
  result.longitude = reduce_to_range(k * arctan2(y, x) + node, 360);
  // Uses the unprojected l; a difference of -330 becomes 30.
  result.phase = reduce_to_range(l - sun_longitude, 360);
  return result;
}

// New moon (difference 0) gives 270, first quarter 360, full moon 450, reduced to 90.
double moon_colongitude(double sun_longitude, double moon_longitude) {
  return reduce_to_range(moon_longitude - sun_longitude + 270, 360);
}

}  // namespace varnel::astro
