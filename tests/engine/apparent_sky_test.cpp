// The Sun and the Moon at an instant against astronomy-engine's figures at
// 500 instants of 1800-2200 that go through every phase
// (tests/fixtures/sky_reference/sun_and_moon.csv). The lit fraction is to
// be within 0.01; the other bounds are a few times the differences of the
// two theories, well under what a wrong frame, a missing nutation or
// aberration (about 20 arcseconds) or a Sun taken at the wrong instant
// would give.

#include "astro/apparent_sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "tests/engine/reference_table.h"

namespace varnel::astro {
namespace {

constexpr double kArcsecondsPerDegree = 3600;

// The separation in arcseconds along a great circle of two right
// ascensions (hours) at a declination (degrees).
double right_ascension_arcseconds(double ours_hours, double reference_hours, double declination) {
  double hours = ours_hours - reference_hours;
  hours -= 24 * std::floor(hours / 24 + 0.5);
  return std::fabs(hours) * 15 * kArcsecondsPerDegree * std::cos(declination * M_PI / 180);
}

TEST(SunAndMoon, AgreesWithTheReferenceThroughEveryPhase) {
  const testing::ReferenceTable table = testing::read_reference_table("sun_and_moon.csv");
  const std::size_t instant = table.column("unix_seconds"), utc = table.column("utc"),
                    lit = table.column("moon_lit_fraction"),
                    phase_angle = table.column("moon_phase_angle_degrees"),
                    distance = table.column("moon_distance_km"),
                    sun_ra = table.column("sun_ra_hours"),
                    sun_dec = table.column("sun_dec_degrees"),
                    moon_ra = table.column("moon_ra_hours"),
                    moon_dec = table.column("moon_dec_degrees");
  double lowest_lit = 1, highest_lit = 0;
  for (const auto& row : table.rows) {
    const SunAndMoon ours = sun_and_moon_at(std::stoll(row[instant]));
    const std::string& when = row[utc];
    EXPECT_NEAR(ours.moon_lit_fraction, std::stod(row[lit]), 0.01) << when;
    EXPECT_NEAR(ours.moon_phase_angle_degrees, std::stod(row[phase_angle]), 0.02) << when;
    EXPECT_NEAR(ours.moon_distance_km, std::stod(row[distance]), 50) << when;
    EXPECT_LE(right_ascension_arcseconds(ours.sun.right_ascension_hours, std::stod(row[sun_ra]),
                                         ours.sun.declination_degrees),
              5)
        << when;
    EXPECT_NEAR(ours.sun.declination_degrees, std::stod(row[sun_dec]), 5 / kArcsecondsPerDegree)
        << when;
    EXPECT_LE(right_ascension_arcseconds(ours.moon.right_ascension_hours, std::stod(row[moon_ra]),
                                         ours.moon.declination_degrees),
              30)
        << when;
    EXPECT_NEAR(ours.moon.declination_degrees, std::stod(row[moon_dec]), 30 / kArcsecondsPerDegree)
        << when;
    EXPECT_GE(ours.sun.right_ascension_hours, 0) << when;
    EXPECT_LT(ours.sun.right_ascension_hours, 24) << when;
    EXPECT_GE(ours.moon.right_ascension_hours, 0) << when;
    EXPECT_LT(ours.moon.right_ascension_hours, 24) << when;
    lowest_lit = std::min(lowest_lit, ours.moon_lit_fraction);
    highest_lit = std::max(highest_lit, ours.moon_lit_fraction);
  }
  // The instants go through the whole lunation.
  EXPECT_LT(lowest_lit, 0.02);
  EXPECT_GT(highest_lit, 0.98);
}

TEST(SunAndMoon, LongitudesAtTheSeasonsAndPhasesTheyDefine) {
  // At the reference's 2000 June solstice and 2000 full Moons the apparent
  // longitudes stand where the definitions put them (to the motion of a
  // minute: 2.5 arcseconds of the Sun's, 30 of the elongation's).
  const testing::ReferenceTable seasons = testing::read_reference_table("seasons.csv");
  for (const auto& row : seasons.rows) {
    if (row[seasons.column("year")] != "2000") continue;
    const double days = days_from_j2000(std::stod(row[seasons.column("unix_seconds")]));
    const double target = 90 * std::stod(row[seasons.column("season")]);
    double off = apparent_sun_longitude(days).degrees - target;
    off -= 360 * std::floor(off / 360 + 0.5);
    EXPECT_LT(std::fabs(off) * kArcsecondsPerDegree, 2.5) << row[seasons.column("utc")];
  }
  const testing::ReferenceTable phases = testing::read_reference_table("moon_phases.csv");
  int compared = 0;
  for (const auto& row : phases.rows) {
    if (row[phases.column("year")] != "2000") continue;
    const double days = days_from_j2000(std::stod(row[phases.column("unix_seconds")]));
    const double target = 90 * std::stod(row[phases.column("quarter")]);
    const ApparentLongitudes at = apparent_longitudes(days);
    EXPECT_NEAR(at.sun.degrees, apparent_sun_longitude(days).degrees, 1e-9);
    double off = at.moon.degrees - at.sun.degrees - target;
    off -= 360 * std::floor(off / 360 + 0.5);
    EXPECT_LT(std::fabs(off) * kArcsecondsPerDegree, 30) << row[phases.column("utc")];
    ++compared;
  }
  EXPECT_GT(compared, 48);
}

TEST(SunAndMoon, DaysFromJ2000AndBack) {
  EXPECT_DOUBLE_EQ(days_from_j2000(static_cast<double>(kUnixSecondsAtJ2000)), 0.0);
  EXPECT_DOUBLE_EQ(days_from_j2000(0), -10957.5);  // 1970-01-01 0h UT
  for (const double seconds : {-5364662400.0, 0.0, 1704067200.5, 7289654399.0}) {
    EXPECT_NEAR(unix_seconds_of(days_from_j2000(seconds)), seconds, 1e-4);
  }
}

}  // namespace
}  // namespace varnel::astro
