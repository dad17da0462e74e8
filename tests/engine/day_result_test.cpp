// The engine on its own: this executable links only the engine library, so
// a DayResult is made here with no console, screen or formatter present.

#include "astro/day_result.h"

#include <gtest/gtest.h>

#include <string>

#include "astro/compute.h"
#include "tests/support/astro_test_support.h"

namespace varnel::astro {
namespace {

using testing::day_at;
using testing::kAtlanta;
using testing::Site;

constexpr Site kArctic{70, 20, 1};
// At the December solstice the noon Sun here stands near 90 - 85 - 23.4 = -18.4 degrees, too low
// even for astronomical twilight; at 70 degrees it would reach -3.4 and leave some twilight around
// noon.
constexpr Site kHighArctic{85, 20, 1};

TEST(DayResultAlone, OrdinaryDateHasBothEventsOfEverySearch) {
  const DayResult day = compute_day(day_at(kAtlanta, "01-01-2000"));
  EXPECT_EQ(day.julian_day, 2451545);
  for (const EventSearch* search : {&day.sun.events, &day.twilight.events, &day.moon.events}) {
    EXPECT_EQ(search->status, EventStatus::kBothFound);
    // A null here ends the whole test, so the dereferences after the loop are reached only with
    // both events present.
    ASSERT_NE(search->last_rising(), nullptr);
    ASSERT_NE(search->last_setting(), nullptr);
  }
  // Times are decimal hours: 7.7148 is about 7:42.9, and the tolerance is half a unit of the last
  // decimal given.
  EXPECT_NEAR(day.sun.events.last_rising()->time, 7.7148, 5e-5);
  EXPECT_NEAR(day.sun.events.last_rising()->azimuth, 117.47, 5e-3);
  EXPECT_NEAR(day.sun.events.last_setting()->time, 17.6652, 5e-5);
  EXPECT_NEAR(day.twilight.darkness, 11.0798, 5e-4);
  EXPECT_NEAR(day.moon.age, 25.47, 5e-3);
  EXPECT_NEAR(day.moon.colongitude, 220.547, 5e-4);
}

TEST(DayResultAlone, PolarDayHasTheSunUpAndNoDarkness) {
  const DayResult day = compute_day(day_at(kArctic, "06-21-2000"));
  // The midnight Sun is still about 70 + 23.4 - 90 = 3.4 degrees up. The list of crossings is
  // empty on a polar night too, so only the status tells the two apart.
  EXPECT_EQ(day.sun.events.status, EventStatus::kAboveAllDay);
  EXPECT_TRUE(day.sun.events.crossings.all().empty());
  EXPECT_EQ(day.twilight.events.status, EventStatus::kAboveAllDay);
  EXPECT_EQ(day.twilight.darkness, 0.0f);
  EXPECT_GT(day.sun.declination, 23.4);
}

TEST(DayResultAlone, PolarNightHasTheSunDownAndNoTwilight) {
  const DayResult day = compute_day(day_at(kHighArctic, "12-21-2000"));
  EXPECT_EQ(day.sun.events.status, EventStatus::kBelowAllDay);
  EXPECT_EQ(day.twilight.events.status, EventStatus::kBelowAllDay);
  EXPECT_TRUE(day.sun.events.crossings.all().empty());
  EXPECT_TRUE(day.twilight.events.crossings.all().empty());
  EXPECT_LT(day.sun.declination, -23.4);
  EXPECT_EQ(day.twilight.darkness, 24.0f);  // dark all day
}

TEST(DayResultAlone, TwoMoonrisesAreBothKeptInTimeOrder) {
  const DayResult day = compute_day(day_at(kArctic, "06-27-2000"));
  const CrossingList& moon = day.moon.events.crossings;
  EXPECT_EQ(moon.count(CrossingKind::kRising), 2);
  EXPECT_EQ(moon.count(CrossingKind::kSetting), 1);
  // The index counts from zero within one kind, so the setting does not shift it.
  const Crossing* first = moon.nth(CrossingKind::kRising, 0);
  const Crossing* second = moon.nth(CrossingKind::kRising, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_LT(first->time, 1.0f);    // just after the start midnight
  EXPECT_GT(second->time, 23.0f);  // just before the end one
  // This compares addresses, which works because moon is a reference to the list inside day; a
  // copy of the list would fail here.
  EXPECT_EQ(day.moon.events.last_rising(), second);
}

}  // namespace
}  // namespace varnel::astro
