/*
 * Evaluates short trigonometric series for the Sun's place, local sidereal time and the equation
 * of time. The functions share no state and none calls another, so they can run in any order.
 * Their time origins and units differ: sun_position works in radians and sun_ecliptic_longitude in
 * degrees, so a day count or angle made for one does not fit the other.
 */
#include "astro/sun.h"

#include <cmath>
#include <cstdint>

#include "astro/angles.h"
#include "astro/constants.h"

namespace varnel::astro {

EquatorialPosition sun_position(double d) {
  const double t = d / 36525 + 1;  // centuries from 1900
  const double l = revolutions_to_radians(single(0.779072f) + 0.00273790931 * d);
  const double g = revolutions_to_radians(single(0.993126f) + 0.0027377785 * d);

  const double sin_l = std::sin(l);
  const double sin_g = std::sin(g);
  const double cos_g = std::cos(g);
  const double v = single(0.39785f) * sin_l - single(0.01f) * std::sin(l - g) +
                   single(0.00333f) * std::sin(l + g) - single(0.00021f) * t * sin_l +
                   single(0.00004f) * std::sin(2 * g + l);
  const double u = 1 - single(0.03349f) * cos_g - single(0.00014f) * std::cos(2 * g) +
                   single(0.00008f) * t * cos_g - single(0.00003f) * sin_g;
  const double w = -single(0.04129f) * std::sin(2 * l) + single(0.03211f) * sin_g +
                   single(0.00104f) * std::sin(2 * l - g) - single(0.00035f) * std::sin(2 * l + g) -
                   single(0.0001f);

  EquatorialPosition position;
  // s is the sine of the right ascension's offset from l, and atan(s / sqrt(1 - s * s)) is its
  // arcsine. Within a few centuries v stays under about 0.42 and u near 1, which keeps the roots
  // real.
  double s = w / std::sqrt(u - v * v);
  position.ra = l + std::atan(s / std::sqrt(1 - s * s));
  s = v / std::sqrt(u);
  position.dec = std::atan(s / std::sqrt(1 - s * s));
  position.distance = single(1.00021f) * std::sqrt(u);
  return position;
}

SunLongitude sun_ecliptic_longitude(double day_count) {
  const double k = degrees_per_radian();
  const double n = single(0.9856474f) * day_count;
  const double m = n - 3.7628629999999816;
  const double centre = std::sin(m / k) * k * single(0.033436f);
  SunLongitude result;
  // At day_count 0, m is -3.763 and centre about -0.126, so the longitude is about 278.708.
  result.longitude = reduce_to_range(n + centre + 278.83354, 360);
  result.latitude = 0;
  result.anomaly = m;
  return result;
}

SiderealTime sidereal_time(double d, double ut, double lon) {
  SiderealTime result;
  result.centuries = d / 36525;
  double seconds = 24110.5 + 8640184.813 * result.centuries + single(86636.6f) * ut + 86400 * lon;
  seconds = seconds / 86400;
  // floor also brings negative turns into range: d = 0, ut = 0, lon = -0.5 gives -19089.5 seconds,
  // or -0.2209 turns, which becomes 0.7791.
  result.theta = (seconds - std::floor(seconds)) * kFullTurn;
  return result;
}

float equation_of_time_minutes(std::int32_t julian_day) {
  const double t = (static_cast<double>(julian_day) - 2415020.0) / 36525;
  const double l = revolutions_to_radians(single(0.77693f) + 100.0021359 * t);
  const double m = revolutions_to_radians(single(0.99577f) + 99.99736042 * t);
  const double e = single(0.01675104f) - single(0.0000418f) * t;
  const double obliquity = 23.452294 - single(0.0130125f) * t;
  const double half_tan = std::tan(obliquity * kDR / 2);
  const double y = half_tan * half_tan;

  // Each stage is kept in single precision.
  const double sin_m = std::sin(m);
  float minutes =
      static_cast<float>(y * std::sin(2 * l) - 2 * e * sin_m + 4 * e * y * sin_m * std::cos(2 * l));
  minutes = static_cast<float>(minutes - (y * y / 2) * std::sin(4 * l) -
                               (5.0 / 4.0) * (e * e) * std::sin(2 * m));
  // The value is in radians until this division makes hours; 0.06545 becomes 0.25 here and 15
  // minutes in the next step.
  minutes = static_cast<float>(minutes / 0.2617993875);
  minutes = static_cast<float>(minutes * 60.0);
  return minutes;
}

}  // namespace varnel::astro
