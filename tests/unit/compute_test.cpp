// compute_day: the values of one date, the statuses of its searches and the
// crossings in time order.

#include "astro/compute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/astro_test_support.h"

namespace varnel::astro {
namespace {

using testing::day_at;
using testing::kAtlanta;
using testing::Site;

std::vector<CrossingKind> kinds(const EventSearch& search) {
  std::vector<CrossingKind> out;
  for (const Crossing& c : search.crossings.all()) out.push_back(c.kind);
  return out;
}

constexpr CrossingKind kRise = CrossingKind::kRising;
constexpr CrossingKind kSet = CrossingKind::kSetting;

TEST(Compute, WorkedDateHasEveryValue) {
  const DayInput in = day_at(kAtlanta, "01-01-2000");
  const DayResult day = compute_day(in);
  EXPECT_EQ(day.julian_day, 2451545);
  EXPECT_EQ(day.day_count, in.day_count);
  EXPECT_EQ(day.year, 2000);
  EXPECT_EQ(day.month, 1);
  EXPECT_EQ(day.day, 1);

  // Sun at local noon, in degrees; the equation of time in minutes.
  EXPECT_NEAR(day.sun.right_ascension, 281.517, 5e-4);
  EXPECT_NEAR(day.sun.declination, -23.014, 5e-4);
  EXPECT_NEAR(day.sun.equation_of_time, -3.3005, 5e-5);
  EXPECT_EQ(day.sun.events.status, EventStatus::kBothFound);
  EXPECT_EQ(kinds(day.sun.events), (std::vector<CrossingKind>{kRise, kSet}));

  // Twilight: the morning begins, the evening ends; darkness between them.
  EXPECT_EQ(day.twilight.angle, 18);
  EXPECT_EQ(kinds(day.twilight.events), (std::vector<CrossingKind>{kRise, kSet}));
  EXPECT_NEAR(day.twilight.morning, 6.2289, 5e-5);
  EXPECT_NEAR(day.twilight.evening, 19.1491, 5e-5);
  EXPECT_EQ(day.twilight.darkness, day.twilight.morning + 24.0f - day.twilight.evening);

  // Moon at the end-of-date midnight; the Sun's longitude at D.
  EXPECT_NEAR(day.moon.colongitude, 220.5470, 5e-5);
  EXPECT_NEAR(day.moon.right_ascension, 230.764, 5e-4);
  EXPECT_NEAR(day.moon.declination, -13.381, 5e-4);
  EXPECT_NEAR(day.moon.phase, 310.4836, 5e-5);
  EXPECT_NEAR(day.moon.age, 25.47, 5e-3);
  EXPECT_NEAR(day.moon.sun_longitude, 281.1164, 5e-5);
  EXPECT_NEAR(day.moon.sun_anomaly, 7198.6, 0.05);
  EXPECT_EQ(day.moon.events.status, EventStatus::kBothFound);
  EXPECT_EQ(kinds(day.moon.events), (std::vector<CrossingKind>{kRise, kSet}));
  EXPECT_NEAR(day.moon.events.crossings.all()[0].time, 3.1259, 5e-5);
  EXPECT_NEAR(day.moon.events.crossings.all()[1].time, 14.4330, 5e-5);
}

TEST(Compute, NoMoonriseDayHasOnlyTheSetting) {
  const DayResult day = compute_day(day_at(kAtlanta, "01-26-2000"));
  EXPECT_EQ(day.moon.events.status, EventStatus::kNoRising);
  EXPECT_EQ(kinds(day.moon.events), (std::vector<CrossingKind>{kSet}));
  EXPECT_EQ(day.moon.events.last_rising(), nullptr);
  ASSERT_NE(day.moon.events.last_setting(), nullptr);
  EXPECT_NEAR(day.moon.events.last_setting()->time, 11.3471, 5e-5);
}

TEST(Compute, MidnightSunHasNoCrossingsAndNoDarkness) {
  const DayResult day = compute_day(day_at({70, 20, 1}, "06-21-2000"));
  EXPECT_EQ(day.sun.events.status, EventStatus::kAboveAllDay);
  EXPECT_TRUE(day.sun.events.crossings.all().empty());
  EXPECT_EQ(day.twilight.events.status, EventStatus::kAboveAllDay);
  EXPECT_EQ(day.twilight.morning, 0);
  EXPECT_EQ(day.twilight.evening, 0);
  EXPECT_EQ(day.twilight.darkness, 0);
}

TEST(Compute, SecondMoonriseOfADateIsKeptInTimeOrder) {
  // At 70 N the Moon can rise twice in one calendar day: just after the
  // start midnight and again just before the end one.
  const DayResult day = compute_day(day_at({70, 20, 1}, "06-27-2000"));
  const EventSearch& moon = day.moon.events;
  EXPECT_EQ(moon.status, EventStatus::kBothFound);
  ASSERT_EQ(kinds(moon), (std::vector<CrossingKind>{kRise, kSet, kRise}));
  const auto all = moon.crossings.all();
  EXPECT_LT(all[0].time, all[1].time);
  EXPECT_LT(all[1].time, all[2].time);
  EXPECT_EQ(moon.crossings.count(kRise), 2);
  EXPECT_EQ(moon.crossings.nth(kRise, 1), &all[2]);
  EXPECT_EQ(moon.last_rising(), &all[2]);
  EXPECT_EQ(moon.crossings.nth(kRise, 2), nullptr);
}

TEST(Compute, RightAscensionsAreGivenInOneTurn) {
  struct Case {
    const char* date;
    double sun_ra;   // local noon; negative: not checked
    double moon_ra;  // end-of-date midnight; negative: not checked
  };
  const Case cases[] = {
      {"03-20-2000", 0.365, -1},    // the theory gives 360.365
      {"03-21-2000", 1.276, -1},    // 361.276
      {"05-27-2000", -1, 359.097},  // the theory gives -0.903
  };
  for (const auto& c : cases) {
    const DayResult day = compute_day(day_at(kAtlanta, c.date));
    if (c.sun_ra >= 0) {
      EXPECT_NEAR(day.sun.right_ascension, c.sun_ra, 5e-4) << c.date;
    }
    if (c.moon_ra >= 0) {
      EXPECT_NEAR(day.moon.right_ascension, c.moon_ra, 5e-4) << c.date;
    }
    for (double ra : {day.sun.right_ascension, day.moon.right_ascension}) {
      EXPECT_GE(ra, 0) << c.date;
      EXPECT_LT(ra, 360) << c.date;
    }
  }
}

TEST(Compute, DarknessStaysWithinTheDay) {
  struct Case {
    EventStatus status;
    float morning, evening;
    float darkness;
  };
  const Case cases[] = {
      {EventStatus::kBothFound, 6.2289f, 19.1491f, 6.2289f + 24.0f - 19.1491f},
      {EventStatus::kBothFound, 2.5f, 0.75f,
       2.5f - 0.75f},  // evening twilight ended after midnight
      {EventStatus::kBothFound, 0.0f, 0.0f, 24.0f},
      {EventStatus::kNoRising, 0.0f, 22.0f, 0.0f},
      {EventStatus::kNoSetting, 3.0f, 0.0f, 0.0f},
      {EventStatus::kBelowAllDay, 0.0f, 0.0f, 24.0f},  // the Sun never that high: dark all day
      {EventStatus::kAboveAllDay, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hours_of_darkness(c.status, c.morning, c.evening), c.darkness)
        << static_cast<int>(c.status) << " " << c.morning << " " << c.evening;
  }
}

TEST(Compute, DarknessOfDatesWhoseEveningTwilightEndsAfterMidnight) {
  struct Case {
    Site site;
    const char* date;
  };
  // London with summer time and Reykjavik in spring: the evening twilight
  // found on the date is the one that ended just after midnight.
  const Case cases[] = {{{51.5, -0.12, 1}, "05-20-2026"}, {{64.13, -21.9, 0}, "04-05-2026"}};
  for (const Case& c : cases) {
    const TwilightDay t = compute_day(day_at(c.site, c.date)).twilight;
    ASSERT_EQ(t.events.status, EventStatus::kBothFound) << c.date;
    ASSERT_LT(t.evening, t.morning) << c.date;
    EXPECT_EQ(t.darkness, t.morning - t.evening) << c.date;
    EXPECT_GT(t.darkness, 0.0f) << c.date;
    EXPECT_LT(t.darkness, 24.0f) << c.date;
  }
}

}  // namespace
}  // namespace varnel::astro
