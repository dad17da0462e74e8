// Consecutive dates computed with their end midnights kept give the very
// results of each date computed alone: the kept positions are taken only
// for a date that starts at the same instant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "astro/day_result.h"
#include "tests/support/astro_test_support.h"

namespace varnel::astro {
namespace {

void expect_same_search(const EventSearch& a, const EventSearch& b, const std::string& what) {
  EXPECT_EQ(a.status, b.status) << what;
  ASSERT_EQ(a.crossings.all().size(), b.crossings.all().size()) << what;
  for (std::size_t i = 0; i < a.crossings.all().size(); ++i) {
    EXPECT_EQ(a.crossings.all()[i].kind, b.crossings.all()[i].kind) << what;
    EXPECT_EQ(a.crossings.all()[i].time, b.crossings.all()[i].time) << what;
    EXPECT_EQ(a.crossings.all()[i].azimuth, b.crossings.all()[i].azimuth) << what;
  }
}

void expect_same_day(const DayResult& a, const DayResult& b, const std::string& what) {
  EXPECT_EQ(a.sun.right_ascension, b.sun.right_ascension) << what;
  EXPECT_EQ(a.sun.declination, b.sun.declination) << what;
  EXPECT_EQ(a.moon.right_ascension, b.moon.right_ascension) << what;
  EXPECT_EQ(a.moon.declination, b.moon.declination) << what;
  EXPECT_EQ(a.moon.phase, b.moon.phase) << what;
  EXPECT_EQ(a.moon.age, b.moon.age) << what;
  EXPECT_EQ(a.twilight.darkness, b.twilight.darkness) << what;
  expect_same_search(a.sun.events, b.sun.events, what + " sun");
  expect_same_search(a.twilight.events, b.twilight.events, what + " twilight");
  expect_same_search(a.moon.events, b.moon.events, what + " moon");
}

DayInput input_of(double latitude, double longitude, float zone, std::int32_t jd) {
  const CalendarDate date = calendar_date_of(jd);
  return testing::day_at({latitude, longitude, zone}, date.month, date.day, date.year);
}

TEST(MidnightPositions, KeptEndsGiveTheResultsOfEachDateAlone) {
  struct Step {
    std::int32_t jd;
    float zone;
  };
  // Consecutive dates, a change of zone (daylight time) in both directions,
  // a date computed twice and a jump back: each is the date computed alone.
  std::vector<Step> steps;
  for (std::int32_t jd = 2451540; jd < 2451560; ++jd)
    steps.push_back({jd, jd < 2451550 ? -5.0f : -4.0f});
  for (std::int32_t jd = 2451560; jd < 2451565; ++jd) steps.push_back({jd, -5.0f});
  steps.push_back({2451564, -5.0f});
  steps.push_back({2378497, -5.0f});
  steps.push_back({2378498, -5.0f});
  for (const testing::Site site : {testing::Site{33.82, -84.35, 0}, testing::Site{70, 20, 0},
                                   testing::Site{-33.87, 151.21, 0}}) {
    MidnightPositions midnight;
    for (const Step& step : steps) {
      const DayInput in = input_of(site.latitude, site.longitude, step.zone, step.jd);
      const DayResult alone = compute_day(in);
      const DayResult chained = compute_day(in, midnight);
      expect_same_day(chained, alone,
                      "day " + std::to_string(step.jd) + " at " + std::to_string(site.latitude));
      EXPECT_TRUE(midnight.kept);
    }
  }
}

TEST(MidnightPositions, TakenForTheNextDateOnlyAtTheSameInstant) {
  // A kept position made wrong on purpose shows where it is taken: the next
  // date at the same zone starts from it, a date at another zone does not.
  const DayInput first = input_of(33.82, -84.35, -5, 2451545);
  const DayResult next_alone = compute_day(input_of(33.82, -84.35, -5, 2451546));
  const DayResult other_zone_alone = compute_day(input_of(33.82, -84.35, -4, 2451546));
  MidnightPositions midnight;
  compute_day(first, midnight);
  MidnightPositions poisoned = midnight;
  poisoned.sun.dec += 0.1;
  const DayResult next = compute_day(input_of(33.82, -84.35, -5, 2451546), poisoned);
  EXPECT_NE(next.sun.events.last_rising()->time, next_alone.sun.events.last_rising()->time);
  poisoned = midnight;
  poisoned.sun.dec += 0.1;
  expect_same_day(compute_day(input_of(33.82, -84.35, -4, 2451546), poisoned), other_zone_alone,
                  "another zone");
}

}  // namespace
}  // namespace varnel::astro
