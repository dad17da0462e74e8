// The hourly rise/set search: the worked dates of the engine's documentation
// for the Sun, twilight and the Moon, and the search's own pieces on
// synthetic tables where the answer is known in closed form.

#include "astro/search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/compute.h"
#include "astro/constants.h"
#include "tests/support/astro_test_support.h"

namespace varnel::astro {
namespace {

using testing::day_at;
using testing::kAtlanta;
using testing::Site;

// Worked times are printed to 4 decimals, azimuths to 2.
constexpr double kTimeTolerance = 5e-5;
constexpr double kAzimuthTolerance = 5e-3;

struct Event {
  CrossingKind kind;
  double time;
  double azimuth;  // NaN: not checked
};

constexpr CrossingKind kRise = CrossingKind::kRising;
constexpr CrossingKind kSet = CrossingKind::kSetting;

struct Twilight {
  double morning, evening;
  EventStatus status;
};

struct SearchCase {
  const char* label;
  Site site;
  const char* date;
  // Only the parts a case gives are checked.
  bool check_sun = false;
  std::vector<Event> sun_events = {};
  EventStatus sun_status = EventStatus::kBothFound;
  bool check_twilight = false;
  Twilight twilight = {};
  bool check_moon = false;
  std::vector<Event> moon_events = {};
  EventStatus moon_status = EventStatus::kBothFound;
};

void expect_events(const EventSearch& got, const std::vector<Event>& want, const char* label) {
  const auto all = got.crossings.all();
  ASSERT_EQ(all.size(), want.size()) << label;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(all[i].kind, want[i].kind) << label << " event " << i;
    EXPECT_NEAR(all[i].time, want[i].time, kTimeTolerance) << label << " event " << i;
    if (!std::isnan(want[i].azimuth)) {
      EXPECT_NEAR(all[i].azimuth, want[i].azimuth, kAzimuthTolerance) << label << " event " << i;
    }
  }
}

constexpr Site kArctic{70, 20, 1};

const SearchCase kCases[] = {
    {.label = "Atlanta 2000-01-01",
     .site = kAtlanta,
     .date = "01-01-2000",
     .check_sun = true,
     .sun_events = {{kRise, 7.7148, 117.47}, {kSet, 17.6652, 242.58}},
     .sun_status = EventStatus::kBothFound,
     .check_twilight = true,
     .twilight = {6.2289, 19.1491, EventStatus::kBothFound},
     .check_moon = true,
     .moon_events = {{kRise, 3.1259, 102.53}, {kSet, 14.4330, 255.42}},
     .moon_status = EventStatus::kBothFound},
    {.label = "Atlanta 2000-01-13, no moonset",
     .site = kAtlanta,
     .date = "01-13-2000",
     .check_moon = true,
     .moon_events = {{kRise, 11.9962, 89.80}},
     .moon_status = EventStatus::kNoSetting},
    {.label = "Atlanta 2000-01-26, no moonrise",
     .site = kAtlanta,
     .date = "01-26-2000",
     .check_moon = true,
     .moon_events = {{kSet, 11.3471, 267.42}},
     .moon_status = EventStatus::kNoRising},
    {.label = "70N 2000-06-21, midnight sun",
     .site = kArctic,
     .date = "06-21-2000",
     .check_sun = true,
     .sun_status = EventStatus::kAboveAllDay,
     .check_twilight = true,
     .twilight = {0, 0, EventStatus::kAboveAllDay}},
    {.label = "70N 2000-12-21, polar night with twilight",
     .site = kArctic,
     .date = "12-21-2000",
     .check_sun = true,
     .sun_status = EventStatus::kBelowAllDay,
     .check_twilight = true,
     .twilight = {6.4374, 16.8544, EventStatus::kBothFound}},
    {.label = "85N 2000-12-21, no twilight",
     .site = {85, 20, 1},
     .date = "12-21-2000",
     .check_sun = true,
     .sun_status = EventStatus::kBelowAllDay,
     .check_twilight = true,
     .twilight = {0, 0, EventStatus::kBelowAllDay}},
    {.label = "60N 2000-06-21, twilight all night",
     .site = {60, 0, 0},
     .date = "06-21-2000",
     .check_sun = true,
     .sun_events = {{kRise, 2.6042, 34.83}, {kSet, 21.4735, 325.16}},
     .sun_status = EventStatus::kBothFound,
     .check_twilight = true,
     .twilight = {0, 0, EventStatus::kAboveAllDay}},
    {.label = "equator 2000-03-20",
     .site = {0, 0, 0},
     .date = "03-20-2000",
     .check_sun = true,
     .sun_events = {{kRise, 6.0769, 90.01}, {kSet, 18.1853, 270.19}},
     .sun_status = EventStatus::kBothFound},
};

TEST(Search, WorkedDates) {
  for (const auto& c : kCases) {
    const DayResult day = compute_day(day_at(c.site, c.date));
    if (c.check_sun) {
      expect_events(day.sun.events, c.sun_events, c.label);
      EXPECT_EQ(day.sun.events.status, c.sun_status) << c.label;
    }
    if (c.check_twilight) {
      EXPECT_NEAR(day.twilight.morning, c.twilight.morning, kTimeTolerance) << c.label;
      EXPECT_NEAR(day.twilight.evening, c.twilight.evening, kTimeTolerance) << c.label;
      EXPECT_EQ(day.twilight.events.status, c.twilight.status) << c.label;
    }
    if (c.check_moon) {
      expect_events(day.moon.events, c.moon_events, c.label);
      EXPECT_EQ(day.moon.events.status, c.moon_status) << c.label;
    }
  }
}

TEST(Search, TwilightAngleSetsTheDepth) {
  // At 60 N on the solstice the Sun gets 6.6 degrees below the horizon: a
  // 5-degree twilight begins and ends, an 18-degree one lasts all night.
  const Site site{60, 0, 0};
  const TwilightDay shallow = compute_day(day_at(site, "06-21-2000", 5)).twilight;
  EXPECT_EQ(shallow.events.status, EventStatus::kBothFound);
  EXPECT_GT(shallow.morning, 0);        // morning, after midnight
  EXPECT_LT(shallow.morning, 2.6042);   // before sunrise
  EXPECT_GT(shallow.evening, 21.4735);  // after sunset

  const TwilightDay deep = compute_day(day_at(site, "06-21-2000", 18)).twilight;
  EXPECT_EQ(deep.events.status, EventStatus::kAboveAllDay);
}

// A star fixed on the celestial equator (right ascension 0) seen from the
// equator with a zenith distance of 90 degrees: its altitude function is
// cos H, so it rises at H = -90 degrees and sets at H = +90.
PositionTable fixed_equatorial_star() {
  return {EquatorialPosition{0, 0, 1}, EquatorialPosition{0, 0, 1}, EquatorialPosition{0, 0, 1}};
}

// Sidereal time at the start midnight that puts the rising at the given hour.
double theta_for_rising_at(double hour) { return -pi() / 2 - hour * kSiderealPerHour; }

std::vector<Crossing> crossings_of(const PositionTable& table, double theta0, double latitude,
                                   double zenith, EventStatus& status) {
  std::vector<Crossing> found;
  status = search_crossings(table, theta0, latitude, zenith,
                            [&found](const Crossing& c) { found.push_back(c); });
  return found;
}

TEST(Search, FixedStarRisesDueEastAndSetsDueWest) {
  EventStatus status{-1};
  const auto found =
      crossings_of(fixed_equatorial_star(), theta_for_rising_at(6.25), 0, pi() / 2, status);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(status, EventStatus::kBothFound);
  EXPECT_EQ(found[0].kind, CrossingKind::kRising);
  // The parabola through the hour's three altitude values is good to a few
  // seconds of time.
  EXPECT_NEAR(found[0].time, 6.25 + kHalfMinute, 1e-3);
  EXPECT_EQ(found[1].kind, CrossingKind::kSetting);
  EXPECT_NEAR(found[1].time, 6.25 + pi() / kSiderealPerHour + kHalfMinute, 1e-3);
  // The azimuth formula's denominator is exactly 0 here.
  EXPECT_EQ(found[0].azimuth, 90.0f);
  EXPECT_EQ(found[1].azimuth, 270.0f);
}

TEST(Search, EventLateInHour23IsDeliveredAtOrPast24) {
  // Setting at 23.995 h: with the half minute the time is past 24.0.
  const double setting_hour = 23.995;
  const double theta0 = pi() / 2 - setting_hour * kSiderealPerHour;
  EventStatus status{-1};
  const auto found = crossings_of(fixed_equatorial_star(), theta0, 0, pi() / 2, status);
  ASSERT_FALSE(found.empty());
  const Crossing& last = found.back();
  EXPECT_EQ(last.kind, CrossingKind::kSetting);
  EXPECT_GT(last.time, 24.0f);
  EXPECT_NEAR(last.time, setting_hour + kHalfMinute, 1e-3);
}

TEST(Search, BodiesThatNeverCrossGiveTheAllDayStatuses) {
  struct Case {
    double dec, latitude;
    EventStatus status;
  };
  const Case cases[] = {
      {80, 60, EventStatus::kAboveAllDay},   // circumpolar
      {-80, 60, EventStatus::kBelowAllDay},  // never rises
      {-80, -60, EventStatus::kAboveAllDay},
  };
  for (const auto& c : cases) {
    const EquatorialPosition star{1.0, c.dec * kDR, 1};
    EventStatus status{-1};
    const auto found = crossings_of({star, star, star}, 0.3, c.latitude, kSunZenith, status);
    EXPECT_TRUE(found.empty()) << c.dec << " " << c.latitude;
    EXPECT_EQ(status, c.status) << c.dec << " " << c.latitude;
  }
}

TEST(Search, CrossingFractionSolvesTheHourParabola) {
  struct Case {
    double v0, v1, v2;
    bool solved;
    double fraction;
  };
  const Case cases[] = {
      {-1, 0, 1, true, 0.5},        // the values lie on a line: its own root
      {-0.25, 0, 0.75, true, 0.5},  // E^2 - 1/4
      {-0.5, 0, 1, true, 0.5},      // (E - 1/2)(E + 1), first root in the hour
      {0.5, 0, -1, true, 0.5},      // -(E - 1/2)(E + 1), first root outside: the other one
      {-1, 0, 0.5, true, 0.5},      // -(E - 1/2)(E - 2)
      {1, 0.5, 1, false, 0},        // no real root
      {1, 1, 1, false, 0},          // flat: no root at all
  };
  for (const auto& c : cases) {
    double fraction = -1;
    EXPECT_EQ(crossing_fraction(c.v0, c.v1, c.v2, fraction), c.solved)
        << c.v0 << " " << c.v1 << " " << c.v2;
    if (c.solved) {
      EXPECT_DOUBLE_EQ(fraction, c.fraction) << c.v0 << " " << c.v1 << " " << c.v2;
    }
  }
}

TEST(Search, CrossingPairFindsBothRootsOfAnHourThatCrossesBack) {
  struct Case {
    double v0, v1, v2;
    bool solved;
  };
  const Case cases[] = {
      {1, -1, 1, true},           // dips below the target and back, symmetric
      {-1, 1, -1, true},          // rises above it and back
      {0.25, -0.05, 0.75, true},  // off centre
      {0.1, -0.2, 5, true},       // a brief dip early in the hour
      {1, 0.5, 1, false},         // bends towards the target but stays on its side
      {1, 1.5, 1, false},         // bends away from it
      {1, 0.75, 0.5, false},      // a line
      {1, 0.6, -0.2, false},      // its ends on both sides: one crossing, not a pair
      {1, 0.2, 0.1, false},       // turns after the hour's end, still above
  };
  for (const auto& c : cases) {
    // The parabola through the three values, in Lagrange's form.
    const auto parabola = [&c](double e) {
      return c.v0 * (1 - e) * (1 - 2 * e) + 4 * c.v1 * e * (1 - e) + c.v2 * e * (2 * e - 1);
    };
    double first = -1, second = -1;
    EXPECT_EQ(crossing_pair(c.v0, c.v1, c.v2, first, second), c.solved)
        << c.v0 << " " << c.v1 << " " << c.v2;
    if (c.solved) {
      EXPECT_GT(first, 0) << c.v0 << " " << c.v1 << " " << c.v2;
      EXPECT_LT(first, second) << c.v0 << " " << c.v1 << " " << c.v2;
      EXPECT_LT(second, 1) << c.v0 << " " << c.v1 << " " << c.v2;
      EXPECT_NEAR(parabola(first), 0, 1e-12) << c.v0 << " " << c.v1 << " " << c.v2;
      EXPECT_NEAR(parabola(second), 0, 1e-12) << c.v0 << " " << c.v1 << " " << c.v2;
      // Between them the parabola is on the other side of the target.
      EXPECT_LT(parabola((first + second) / 2) * c.v0, 0) << c.v0 << " " << c.v1 << " " << c.v2;
    }
  }
}

TEST(Search, AStarCulminatingJustAboveTheTargetRisesAndSetsInOneHour) {
  // A fixed star at declination -20 seen from 60 N culminates 10 degrees up;
  // with the target 9.95 degrees up it is above it for half an hour around
  // its transit at 6:30. cos H = (cos Z - sin lat sin dec) / (cos lat cos dec)
  // at both crossings, on the search's own sidereal rate.
  const double latitude = 60, dec = -20 * kDR, ra = 0.3;
  const double zenith = (90 - 9.95) * kDR;
  const double hour_angle =
      std::acos((std::cos(zenith) - std::sin(latitude * kDR) * std::sin(dec)) /
                (std::cos(latitude * kDR) * std::cos(dec)));
  const double transit = 6.5;
  const EquatorialPosition star{ra, dec, 1};
  EventStatus status{-1};
  const auto found =
      crossings_of({star, star, star}, ra - transit * kSiderealPerHour, latitude, zenith, status);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(status, EventStatus::kBothFound);
  EXPECT_EQ(found[0].kind, CrossingKind::kRising);
  EXPECT_EQ(found[1].kind, CrossingKind::kSetting);
  const double half_stay = hour_angle / kSiderealPerHour;
  ASSERT_LT(half_stay, 0.5);  // both within the hour from 6:00
  EXPECT_NEAR(found[0].time, transit - half_stay + kHalfMinute, 2e-3);
  EXPECT_NEAR(found[1].time, transit + half_stay + kHalfMinute, 2e-3);
  // Seen from a little further north it stays below: no crossing at all.
  const auto none =
      crossings_of({star, star, star}, ra - transit * kSiderealPerHour, 60.2, zenith, status);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(status, EventStatus::kBelowAllDay);
}

TEST(Search, EventAzimuthAgreesWithTheFullCircleFormula) {
  for (double latitude : {-60.0, -20.0, 0.0, 33.8, 70.0}) {
    for (double dec_degrees : {-25.0, -5.0, 0.0, 10.0, 28.0}) {
      for (double hour_angle = -3.1; hour_angle < 3.2; hour_angle += 0.37) {
        const double dec = dec_degrees * kDR;
        const double phi = latitude * kDR;
        const double north = -std::cos(dec) * std::sin(hour_angle);
        const double denominator =
            std::cos(phi) * std::sin(dec) - std::sin(phi) * std::cos(dec) * std::cos(hour_angle);
        double expected = std::atan2(north, denominator) / kDR;
        if (expected < 0) expected += 360;
        const double azimuth = event_azimuth(hour_angle, dec, latitude);
        // Half a turn is added as 180 degrees, not as pi over the rounded
        // DR, hence a few 1e-7 degree of difference.
        EXPECT_NEAR(azimuth, expected, 1e-6) << latitude << " " << dec_degrees << " " << hour_angle;
        EXPECT_GE(azimuth, 0);
        EXPECT_LE(azimuth, 360);
      }
    }
  }
}

TEST(Search, UnwrapMakesRightAscensionsIncrease) {
  struct Case {
    double ra0, ra1, ra2;
    double want1, want2;
  };
  const Case cases[] = {
      {1, 2, 3, 2, 3},                                    // already increasing
      {6.2, 0.1, 0.2, 0.1 + kFullTurn, 0.2 + kFullTurn},  // wraps before noon
      {6.0, 6.2, 0.05, 6.2, 0.05 + kFullTurn},            // wraps after noon
      {1, 1, 1, 1 + kFullTurn, 1 + kFullTurn},            // equal counts as not increasing
  };
  for (const auto& c : cases) {
    PositionTable table{EquatorialPosition{c.ra0, 0, 0}, EquatorialPosition{c.ra1, 0, 0},
                        EquatorialPosition{c.ra2, 0, 0}};
    unwrap_right_ascensions(table);
    EXPECT_EQ(table[0].ra, c.ra0);
    EXPECT_EQ(table[1].ra, c.want1);
    EXPECT_EQ(table[2].ra, c.want2);
  }
}

TEST(Search, ZenithDistances) {
  EXPECT_DOUBLE_EQ(twilight_zenith(18), 108 * 0.0174532925);
  EXPECT_DOUBLE_EQ(twilight_zenith(5), 95 * 0.0174532925);
  // The Moon's: 90.567 less its parallax term, single-precision constants.
  EXPECT_DOUBLE_EQ(moon_zenith(60), (90.56700134277344 - 41.685001373291016 / 60) * 0.0174532925);
}

}  // namespace
}  // namespace varnel::astro
