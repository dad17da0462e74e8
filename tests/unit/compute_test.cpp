// The two day entry points: which listener calls they make, in which order,
// with which values, in each mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/compute.h"
#include "tests/support/astro_test_support.h"

namespace varnel::astro {
namespace {

using testing::day_at;
using testing::kAtlanta;
using testing::RecordedCall;
using testing::RecordingListener;
using testing::Site;

using Names = std::vector<std::string>;

struct Day {
  RecordingListener listener;
  std::int16_t sunStatus = -1;
  std::int16_t moonStatus = -1;
  MoonResult moon;
};

void compute_day(const DayInput& in, Day& day) {
  day.sunStatus = computesun(in, day.listener);
  day.moonStatus = computemoon(in, day.listener, day.moon);
}

const RecordedCall& call_at(const Day& day, std::size_t index) { return day.listener.calls.at(index); }

TEST(Compute, ScreenModeCallsEveryShowRoutineInOrder) {
  Day day;
  compute_day(day_at(kAtlanta, "01-01-2000"), day);
  const Names expected = {"showheader",     "settextcolors",   "showsunpos",     "showeqntime",
                          "showtimsunrise", "showtimsunset",   "showtwilite",    "showtwilite",
                          "showdark",       "showcolong",      "showmoonpos",    "showphase",
                          "showtimmoonrise", "showtimmoonset"};
  ASSERT_EQ(day.listener.names(), expected);
  EXPECT_EQ(day.sunStatus, 0);
  EXPECT_EQ(day.moonStatus, 0);

  // Sun at local noon, in degrees; the equation of time in minutes.
  EXPECT_NEAR(call_at(day, 2).args[0], 281.517, 5e-4);
  EXPECT_NEAR(call_at(day, 2).args[1], -23.014, 5e-4);
  EXPECT_NEAR(call_at(day, 3).args[0], -3.3005, 5e-5);

  // Twilight: the morning call is flagged 1 with no evening yet; the evening
  // call carries both times and the flag 0; darkness gets both and status 0.
  const RecordedCall& morning = call_at(day, 6);
  EXPECT_NEAR(morning.args[0], 6.2289, 5e-5);
  EXPECT_EQ(morning.args[1], 0);
  EXPECT_EQ(morning.args[2], 1);
  const RecordedCall& evening = call_at(day, 7);
  EXPECT_NEAR(evening.args[0], 6.2289, 5e-5);
  EXPECT_NEAR(evening.args[1], 19.1491, 5e-5);
  EXPECT_EQ(evening.args[2], 0);
  EXPECT_EQ(call_at(day, 8).args, (std::vector<double>{evening.args[0], evening.args[1], 0}));

  // Moon: colongitude, position at the end-of-date midnight with the phase
  // angle, then the events with the Moon status 0 and their counts.
  EXPECT_NEAR(call_at(day, 9).args[0], 220.5470, 5e-5);
  EXPECT_NEAR(call_at(day, 10).args[0], 230.764, 5e-4);
  EXPECT_NEAR(call_at(day, 10).args[1], -13.381, 5e-4);
  EXPECT_NEAR(call_at(day, 10).args[2], 310.4836, 5e-5);
  EXPECT_EQ(call_at(day, 11).args[0], call_at(day, 10).args[2]);
  EXPECT_EQ(call_at(day, 12).args[2], 0);
  EXPECT_EQ(call_at(day, 12).args[3], 1);
  EXPECT_EQ(call_at(day, 13).args[2], 0);
  EXPECT_EQ(call_at(day, 13).args[3], 1);

  EXPECT_NEAR(day.moon.ra, 230.764, 5e-4);
  EXPECT_NEAR(day.moon.dec, -13.381, 5e-4);
  EXPECT_NEAR(day.moon.sunLongitude, 281.1164, 5e-5);
  EXPECT_NEAR(day.moon.sunAnomaly, 7198.6, 0.05);
}

TEST(Compute, PrintOnlyModeLeavesTheTextColoursAlone) {
  DayInput in = day_at(kAtlanta, "01-01-2000");
  in.printerOnly = true;
  Day day;
  compute_day(in, day);
  const Names expected = {"showheader",     "showsunpos",     "showeqntime",    "showtimsunrise",
                          "showtimsunset",  "showtwilite",    "showtwilite",    "showdark",
                          "showcolong",     "showmoonpos",    "showphase",      "showtimmoonrise",
                          "showtimmoonset"};
  EXPECT_EQ(day.listener.names(), expected);
}

TEST(Compute, OneLineModeMakesOnlyTheRiseSetAndTwilightCalls) {
  DayInput in = day_at(kAtlanta, "01-01-2000");
  in.oneLine = true;
  Day day;
  compute_day(in, day);
  const Names expected = {"showheader",  "showtimsunrise", "showtimsunset",   "showtwilite",
                          "showtwilite", "showdark",       "showtimmoonrise", "showtimmoonset"};
  EXPECT_EQ(day.listener.names(), expected);
  // The values themselves are those of the screen mode.
  EXPECT_NEAR(call_at(day, 1).args[0], 7.7148, 5e-5);
  EXPECT_NEAR(call_at(day, 7).args[0], 14.4330, 5e-5);
  EXPECT_EQ(day.sunStatus, 0);
  EXPECT_EQ(day.moonStatus, 0);
}

TEST(Compute, NoMoonriseDayReportsTheMissingEventAfterTheSearch) {
  Day day;
  compute_day(day_at(kAtlanta, "01-26-2000"), day);
  const Names expected = {"showheader",     "settextcolors", "showsunpos",  "showeqntime", "showtimsunrise",
                          "showtimsunset",  "showtwilite",   "showtwilite", "showdark",    "showcolong",
                          "showmoonpos",    "showphase",     "showtimmoonset", "shownomoon"};
  ASSERT_EQ(day.listener.names(), expected);
  const RecordedCall& moonset = call_at(day, 12);
  EXPECT_EQ(moonset.args[2], 0);  // the Moon status is still 0 during the search
  EXPECT_EQ(moonset.args[3], 1);
  EXPECT_EQ(call_at(day, 13).args[0], 1);
  EXPECT_EQ(day.moonStatus, 1);
}

TEST(Compute, MidnightSunInOneLineModeReportsBothStatuses) {
  DayInput in = day_at({70, 20, 1}, "06-21-2000");
  in.oneLine = true;
  RecordingListener listener;
  EXPECT_EQ(computesun(in, listener), 4);
  const Names expected = {"showheader", "shownosun", "shownotwilite", "showdark"};
  ASSERT_EQ(listener.names(), expected);
  EXPECT_EQ(listener.calls[1].args[0], 4);
  EXPECT_EQ(listener.calls[2].args[0], 4);
  EXPECT_EQ(listener.calls[3].args, (std::vector<double>{0, 0, 4}));
}

TEST(Compute, SecondMoonriseOfADateCarriesCountTwo) {
  // At 70 N the Moon can rise twice in one calendar day: just after the
  // start midnight and again just before the end one.
  Day day;
  compute_day(day_at({70, 20, 1}, "06-27-2000"), day);
  std::vector<RecordedCall> moonEvents;
  for (const auto& call : day.listener.calls) {
    if (call.name == "showtimmoonrise" || call.name == "showtimmoonset") moonEvents.push_back(call);
  }
  ASSERT_EQ(moonEvents.size(), 3u);
  EXPECT_EQ(moonEvents[0].name, "showtimmoonrise");
  EXPECT_EQ(moonEvents[0].args[3], 1);
  EXPECT_EQ(moonEvents[1].name, "showtimmoonset");
  EXPECT_EQ(moonEvents[1].args[3], 1);
  EXPECT_EQ(moonEvents[2].name, "showtimmoonrise");
  EXPECT_EQ(moonEvents[2].args[3], 2);
  EXPECT_LT(moonEvents[0].args[0], moonEvents[1].args[0]);
  EXPECT_LT(moonEvents[1].args[0], moonEvents[2].args[0]);
  EXPECT_EQ(day.moonStatus, 0);
}

TEST(Compute, RightAscensionsAreHandedOverInOneTurn) {
  struct Case {
    const char* date;
    double sunRa;   // showsunpos, local noon
    double moonRa;  // computemoon, end-of-date midnight; negative: not checked
  };
  const Case cases[] = {
      {"03-20-2000", 0.365, -1},    // the theory gives 360.365
      {"03-21-2000", 1.276, -1},    // 361.276
      {"05-27-2000", -1, 359.097},  // the theory gives -0.903
  };
  for (const auto& c : cases) {
    Day day;
    compute_day(day_at(kAtlanta, c.date), day);
    const RecordedCall* sun = day.listener.find("showsunpos");
    ASSERT_NE(sun, nullptr);
    const RecordedCall* moon = day.listener.find("showmoonpos");
    ASSERT_NE(moon, nullptr);
    if (c.sunRa >= 0) {
      EXPECT_NEAR(sun->args[0], c.sunRa, 5e-4) << c.date;
    }
    if (c.moonRa >= 0) {
      EXPECT_NEAR(day.moon.ra, c.moonRa, 5e-4) << c.date;
      EXPECT_EQ(moon->args[0], day.moon.ra) << c.date;
    }
    for (double ra : {sun->args[0], day.moon.ra}) {
      EXPECT_GE(ra, 0) << c.date;
      EXPECT_LT(ra, 360) << c.date;
    }
  }
}

TEST(Compute, TwilightFlagAndTimesDoNotDependOnTheListener) {
  // A listener that neither clears the flag nor leaves the times alone: the
  // evening call is still flagged 0, and the darkness still gets the true
  // twilight times.
  Day day;
  day.listener.clearsTwilightFlag = false;
  day.listener.overwritesTwilightTimes = true;
  compute_day(day_at(kAtlanta, "01-01-2000"), day);
  std::vector<RecordedCall> twilight;
  for (const auto& call : day.listener.calls) {
    if (call.name == "showtwilite") twilight.push_back(call);
  }
  ASSERT_EQ(twilight.size(), 2u);
  EXPECT_EQ(twilight[0].args[2], 1);
  EXPECT_EQ(twilight[1].args[2], 0);
  EXPECT_NEAR(twilight[1].args[0], 6.2289, 5e-5);
  const RecordedCall* dark = day.listener.find("showdark");
  ASSERT_NE(dark, nullptr);
  EXPECT_NEAR(dark->args[0], 6.2289, 5e-5);
  EXPECT_NEAR(dark->args[1], 19.1491, 5e-5);
}

}  // namespace
}  // namespace varnel::astro
