#include "astro/apparent_sky.h"

#include <erfa.h>
#include <erfam.h>

#include <array>
#include <cmath>

#include "astro/delta_t.h"

namespace varnel::astro {
namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

constexpr double kSecondsPerDay = 86400;
constexpr double kKilometresPerAu = ERFA_DAU / 1000;
// The light time for one astronomical unit, in days.
constexpr double kLightDaysPerAu = ERFA_AULT / ERFA_DAYSEC;

// TT in days from J2000.0: ERFA takes it as the pair (J2000.0, days), which
// keeps the most resolution.
double terrestrial_days_of(double days_ut) {
  return days_ut + delta_t_seconds(ERFA_DJ00 + days_ut) / kSecondsPerDay;
}

Vector rotated(const Matrix& m, const Vector& v) {
  Vector r{};
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return r;
}

double length(const Vector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

double degrees_of(double radians) { return radians * ERFA_DR2D; }

// The rotations from the GCRS to the true ecliptic and equinox of date and
// to the true equator and equinox of date: the Fukushima-Williams angles of
// the IAU 2006 precession with the IAU 2000B nutation added. With the
// obliquity left out, the same rotation stops at the ecliptic of date
// (nutation moves the equator, not the ecliptic).
struct FrameOfDate {
  Matrix to_ecliptic{};
  Matrix to_equator{};
};

Matrix fukushima_williams(double gamma, double phi, double psi, double obliquity) {
  double m[3][3];
  eraFw2m(gamma, phi, psi, obliquity, m);
  return {{{m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]}}};
}

FrameOfDate frame_of_date(double tt_days) {
  double gamma = 0, phi = 0, psi = 0, obliquity = 0;
  eraPfw06(ERFA_DJ00, tt_days, &gamma, &phi, &psi, &obliquity);
  double nutation_longitude = 0, nutation_obliquity = 0;
  eraNut00b(ERFA_DJ00, tt_days, &nutation_longitude, &nutation_obliquity);
  return {fukushima_williams(gamma, phi, psi + nutation_longitude, 0.0),
          fukushima_williams(gamma, phi, psi + nutation_longitude, obliquity + nutation_obliquity)};
}

// A geocentric position and its velocity on the GCRS axes (au, au a day).
struct Motion {
  Vector position{};
  Vector velocity{};
};

// The Moon's geometric position (eraMoon98 leaves out the light time).
Motion geometric_moon(double tt_days) {
  double pv[2][3];
  eraMoon98(ERFA_DJ00, tt_days, pv);
  return {{pv[0][0], pv[0][1], pv[0][2]}, {pv[1][0], pv[1][1], pv[1][2]}};
}

// The Moon where it was when the light now arriving left it. Its geocentric
// place takes no aberration: the Earth's centre is at rest in the GCRS.
Motion apparent_moon(double tt_days) {
  Motion moon = geometric_moon(tt_days);
  const double light_time = length(moon.position) * kLightDaysPerAu;
  for (int i = 0; i < 3; ++i) moon.position[i] -= moon.velocity[i] * light_time;
  return moon;
}

// The Earth's heliocentric and barycentric motion. eraEpv00 warns outside
// 1900-2100; its series hold the Sun's direction to a fraction of an
// arcsecond over 1800-2200 all the same.
struct EarthMotion {
  Motion heliocentric;
  Motion barycentric;
};

EarthMotion earth_motion(double tt_days) {
  double h[2][3], b[2][3];
  eraEpv00(ERFA_DJ00, tt_days, h, b);
  return {{{h[0][0], h[0][1], h[0][2]}, {h[1][0], h[1][1], h[1][2]}},
          {{b[0][0], b[0][1], b[0][2]}, {b[1][0], b[1][1], b[1][2]}}};
}

// The Sun where it was when its light left it, displaced by the annual
// aberration of the Earth's barycentric velocity.
Motion apparent_sun(const EarthMotion& earth) {
  const Vector& h = earth.heliocentric.position;
  const double light_time = length(h) * kLightDaysPerAu;
  Vector natural{};
  Motion sun;
  for (int i = 0; i < 3; ++i) {
    const double sun_barycentric_velocity =
        earth.barycentric.velocity[i] - earth.heliocentric.velocity[i];
    natural[i] = -h[i] - sun_barycentric_velocity * light_time;
    sun.velocity[i] = -earth.heliocentric.velocity[i];
  }
  double distance = 0;
  double direction[3];
  eraPn(natural.data(), &distance, direction);
  Vector earth_velocity{};  // in units of the speed of light
  for (int i = 0; i < 3; ++i) earth_velocity[i] = earth.barycentric.velocity[i] * kLightDaysPerAu;
  const double speed = length(earth_velocity);
  double apparent[3];
  eraAb(direction, earth_velocity.data(), distance, std::sqrt(1 - speed * speed), apparent);
  for (int i = 0; i < 3; ++i) sun.position[i] = apparent[i] * distance;
  return sun;
}

// The longitude of a motion on the ecliptic of date, and its rate. The rate
// leaves out the frame's own turning (some 50 arcseconds a year): it only
// guides the searches.
EclipticLongitude ecliptic_longitude(const Motion& motion, const FrameOfDate& frame) {
  const Vector p = rotated(frame.to_ecliptic, motion.position);
  const Vector v = rotated(frame.to_ecliptic, motion.velocity);
  const double radians_per_day = (p[0] * v[1] - p[1] * v[0]) / (p[0] * p[0] + p[1] * p[1]);
  return {degrees_of(eraAnp(std::atan2(p[1], p[0]))), degrees_of(radians_per_day)};
}

ApparentPlace equatorial_place(const Vector& position, const FrameOfDate& frame) {
  Vector p = rotated(frame.to_equator, position);
  double right_ascension = 0, declination = 0;
  eraC2s(p.data(), &right_ascension, &declination);
  return {degrees_of(eraAnp(right_ascension)) / 15, degrees_of(declination)};
}

}  // namespace

double days_from_j2000(double unix_seconds) {
  return (unix_seconds - static_cast<double>(kUnixSecondsAtJ2000)) / kSecondsPerDay;
}

double unix_seconds_of(double days_from_j2000) {
  return days_from_j2000 * kSecondsPerDay + static_cast<double>(kUnixSecondsAtJ2000);
}

ApparentLongitudes apparent_longitudes(double days_ut) {
  const double tt_days = terrestrial_days_of(days_ut);
  const FrameOfDate frame = frame_of_date(tt_days);
  return {ecliptic_longitude(apparent_sun(earth_motion(tt_days)), frame),
          ecliptic_longitude(apparent_moon(tt_days), frame)};
}

EclipticLongitude apparent_sun_longitude(double days_ut) {
  const double tt_days = terrestrial_days_of(days_ut);
  return ecliptic_longitude(apparent_sun(earth_motion(tt_days)), frame_of_date(tt_days));
}

SunAndMoon sun_and_moon_at(std::int64_t instant) {
  const double tt_days = terrestrial_days_of(days_from_j2000(static_cast<double>(instant)));
  const FrameOfDate frame = frame_of_date(tt_days);
  const EarthMotion earth = earth_motion(tt_days);
  SunAndMoon result;
  result.sun = equatorial_place(apparent_sun(earth).position, frame);
  result.moon = equatorial_place(apparent_moon(tt_days).position, frame);

  // The phase from the geometric places, Sun - Moon - Earth at one instant.
  const Vector moon = geometric_moon(tt_days).position;
  Vector moon_to_earth{}, moon_to_sun{};
  for (int i = 0; i < 3; ++i) {
    moon_to_earth[i] = -moon[i];
    moon_to_sun[i] = -earth.heliocentric.position[i] - moon[i];
  }
  const double phase_angle = eraSepp(moon_to_earth.data(), moon_to_sun.data());
  result.moon_distance_km = length(moon) * kKilometresPerAu;
  result.moon_phase_angle_degrees = degrees_of(phase_angle);
  result.moon_lit_fraction = (1 + std::cos(phase_angle)) / 2;
  return result;
}

}  // namespace varnel::astro
