// The Sun's theories, sidereal time, the equation of time and the small angle
// functions they share. Expected figures are the worked values of the
// engine's documentation unless a comment names another source.

#include "astro/sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "astro/angles.h"
#include "astro/constants.h"

namespace varnel::astro {
namespace {

TEST(Constants, SingleCoefficientsAreTheNearestFloatWidened) {
  EXPECT_EQ(single(0.39785f), 0.39785000681877136);
  EXPECT_EQ(single(86636.6f), 86636.6015625);
  EXPECT_EQ(single(90.567f), 90.56700134277344);
  EXPECT_EQ(single(41.685f), 41.685001373291016);
}

TEST(Angles, ModrangeReducesIntoHalfOpenPeriod) {
  struct Case {
    double x, expected;
  };
  // clang-format off
  const Case cases[] = {
      {360, 360}, {0, 360},  {-10, 350}, {725, 5},   {-360, 360}, {720, 360}, {359.5, 359.5},
      {-0.0, 360},
      // The Moon's mean longitudes at the ends of the accepted range.
      {1060000.25, 160.25}, {-870000.5, 119.5}, {1059840, 360},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(reduce_to_range(c.x, 360), c.expected) << c.x;
}

TEST(Angles, MinutesofTakesWholeMinutesOfTheFraction) {
  struct Case {
    double x;
    float expected;
  };
  const Case cases[] = {{5.9999, 59}, {-2.5, 30}, {7, 0}, {6.25, 15}, {-0.01, 0}, {23.999, 59}};
  for (const auto& c : cases) EXPECT_EQ(whole_minutes_of(c.x), c.expected) << c.x;
}

TEST(Angles, Arctan2CoversTheFullCircle) {
  const double pi = 4 * std::atan(1.0);
  struct Case {
    double y, x, expected;
  };
  // clang-format off
  const Case cases[] = {
      {1, -1, 3 * pi / 4}, {-1, 1, -pi / 4}, {1, 1, pi / 4}, {-1, -1, 5 * pi / 4},
      {0, -1, pi},
      // On the y axis, where the quotient does not exist.
      {1, 0, pi / 2},      {-1, 0, 3 * pi / 2}, {0, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_NEAR(arctan2(c.y, c.x), c.expected, 1e-15) << c.y << "," << c.x;
}

TEST(Sun, PositionAtJ2000) {
  const EquatorialPosition sun = sun_position(0);
  EXPECT_NEAR(sun.ra, 4.90938, 5e-6);
  EXPECT_NEAR(sun.ra / kDR, 281.287, 5e-4);
  EXPECT_NEAR(sun.dec, -0.401966, 5e-7);
  EXPECT_NEAR(sun.dec / kDR, -23.031, 5e-4);
  EXPECT_NEAR(sun.distance, 0.98331, 5e-6);
}

TEST(Sun, LongitudeAtTheEndOfJanuaryFirst2000) {
  // D for the local midnight ending 2000-01-01 at zone -5: 7306 + 5/24 + 1.
  const SunLongitude sun = sun_ecliptic_longitude(7306 - (-5.0) / 24 + 1.0);
  EXPECT_NEAR(sun.longitude, 281.1164, 5e-5);
  EXPECT_EQ(sun.latitude, 0);
  EXPECT_NEAR(sun.anomaly, 7198.6, 0.05);  // not reduced
}

TEST(Sun, LongitudeStaysInHalfOpenCircle) {
  for (double day = -70000; day <= 90000; day += 997.3) {
    const double longitude = sun_ecliptic_longitude(day).longitude;
    EXPECT_GT(longitude, 0) << day;
    EXPECT_LE(longitude, 360) << day;
  }
}

TEST(Sun, SiderealTimeAtGreenwichMidnightOfJ2000) {
  // Greenwich mean sidereal time at 2000-01-01 0h UT is 6h 39m 52.3s
  // (the almanacs' value); the series gives it to a second.
  const SiderealTime st = sidereal_time(-0.5, 0, 0);
  EXPECT_NEAR(st.centuries, -0.5 / 36525, 1e-18);
  const double seconds = st.theta / 6.2831853 * 86400;
  EXPECT_NEAR(seconds, 6 * 3600 + 39 * 60 + 52.3, 1.0);
}

TEST(Sun, SiderealTimeAddsLongitudeAndSolarTime) {
  const double base = sidereal_time(100, 0, 0).theta;
  // A quarter turn east is six sidereal hours on.
  EXPECT_NEAR(std::fmod(sidereal_time(100, 0, 0.25).theta - base + 6.2831853, 6.2831853),
              6.2831853 / 4, 1e-9);
  // Half a day of mean time advances the clock by 0.5 x 86636.6015625 s
  // (the single-precision rate), reduced by the whole turn.
  const double expected = std::fmod(0.5 * 86636.6015625 / 86400, 1.0) * 6.2831853;
  EXPECT_NEAR(std::fmod(sidereal_time(100, 0.5, 0).theta - base + 6.2831853, 6.2831853), expected,
              1e-9);
  for (double d : {-65000.5, -1.0, 0.0, 30000.25, 80000.75}) {
    const double theta = sidereal_time(d, 0.2, -0.23).theta;
    EXPECT_GE(theta, 0) << d;
    EXPECT_LT(theta, 6.2831853) << d;
  }
}

TEST(Sun, EquationOfTimeInMinutes) {
  struct Case {
    std::int32_t julian_day;
    double minutes;
  };
  // clang-format off
  const Case cases[] = {
      {2451545, -3.3005},  // 2000-01-01
      {2451852, 16.4677},  // 2000-11-03
      {2451904, -0.2689},  // 2000-12-25
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_NEAR(equation_of_time_minutes(c.julian_day), c.minutes, 5e-5) << c.julian_day;
}

TEST(Sun, EquationOfTimeGivesTheShownMinutesAndSeconds) {
  const float minutes = equation_of_time_minutes(2451545);
  EXPECT_EQ(std::trunc(minutes), -3);
  EXPECT_EQ(whole_minutes_of(minutes), 18);
  EXPECT_EQ(whole_minutes_of(equation_of_time_minutes(2451852)), 28);
  EXPECT_EQ(whole_minutes_of(equation_of_time_minutes(2451904)), 16);
}

}  // namespace
}  // namespace varnel::astro
