// The Moon's position, longitude, phase angle and colongitude for the local
// midnight that ends 2000-01-01 at 33 deg 49' N, 84 deg 21' W, zone -5.

#include "astro/moon.h"

#include <gtest/gtest.h>

#include "astro/constants.h"
#include "astro/sun.h"

namespace varnel::astro {
namespace {

// Days from 1980 January 0.0 UT to that midnight, as the driver forms it in
// double: day counter 7306, minus the zone over 24, plus one day. (Formed in
// single precision it would be 7307.2085, and the Moon's longitude would be
// off by 0.002 degree.)
constexpr double kDayCount = 7306 - double(-5.0f) / 24 + 1.0;
// The same midnight in days from J2000.0: 0h UT of the date, plus 5 hours of
// zone, plus the day.
constexpr double kDaysFromJ2000 = -0.5 + 5.0 / 24 + 1;

TEST(Moon, DayCountOfTheWorkedExample) { EXPECT_NEAR(kDayCount, 7307.2083, 5e-5); }

TEST(Moon, LongitudePhaseAndColongitude) {
  const SunLongitude sun = sun_ecliptic_longitude(kDayCount);
  ASSERT_NEAR(sun.longitude, 281.1164, 5e-5);
  const MoonLongitude moon = moon_ecliptic_longitude(sun.longitude, sun.anomaly, kDayCount);
  EXPECT_NEAR(moon.longitude, 231.6634, 5e-5);
  EXPECT_NEAR(moon.phase, 310.4836, 5e-5);
  // Age in days as the results show it: 25.5, a waning crescent.
  EXPECT_NEAR(moon.phase * single(29.5306f) / 360, 25.5, 0.05);
  EXPECT_NEAR(moon_colongitude(sun.longitude, moon.longitude), 220.5470, 5e-5);
}

TEST(Moon, PositionAtTheEndOfTheDate) {
  const EquatorialPosition moon = moon_position(kDaysFromJ2000);
  EXPECT_NEAR(moon.ra / kDR, 230.764, 5e-4);
  EXPECT_NEAR(moon.dec / kDR, -13.381, 5e-4);
  // A distance of the right size, in Earth radii (perigee 56, apogee 64).
  EXPECT_GT(moon.distance, 55);
  EXPECT_LT(moon.distance, 65);
}

TEST(Moon, ColongitudeOfAWholeTurnIsThreeSixty) {
  struct Case {
    double sun_longitude, moon_longitude, expected;
  };
  const Case cases[] = {
      {10, 100, 360},  // first quarter and 270 more: a whole turn
      {200, 290, 360}, {0, 90, 360}, {281.25, 231.25, 220}, {90, 360, 180},  // full moon
  };
  for (const auto& c : cases) {
    EXPECT_EQ(moon_colongitude(c.sun_longitude, c.moon_longitude), c.expected)
        << c.sun_longitude << " " << c.moon_longitude;
  }
}

TEST(Moon, LongitudeAndPhaseStayInHalfOpenCircle) {
  // Over the whole accepted range (day counts -65742 .. 80720) the mean
  // longitudes reach about a million degrees; the results stay in (0, 360].
  for (double day = -65742; day <= 80720; day += 311.7) {
    const SunLongitude sun = sun_ecliptic_longitude(day);
    const MoonLongitude moon = moon_ecliptic_longitude(sun.longitude, sun.anomaly, day);
    EXPECT_GT(moon.longitude, 0) << day;
    EXPECT_LE(moon.longitude, 360) << day;
    EXPECT_GT(moon.phase, 0) << day;
    EXPECT_LE(moon.phase, 360) << day;
  }
}

TEST(Moon, PhaseGrowsThroughTheSynodicMonth) {
  // From one day to the next the phase angle grows by about 12.2 degrees
  // (360 over 29.53 days), give or take the inequalities.
  double previous = 0;
  for (int i = 0; i < 40; ++i) {
    const double day = kDayCount + i;
    const SunLongitude sun = sun_ecliptic_longitude(day);
    const double phase = moon_ecliptic_longitude(sun.longitude, sun.anomaly, day).phase;
    if (i > 0) {
      double step = phase - previous;
      if (step < 0) step += 360;
      EXPECT_GT(step, 10.0) << day;
      EXPECT_LT(step, 15.0) << day;
    }
    previous = phase;
  }
}

}  // namespace
}  // namespace varnel::astro
