// The Moon's phases and the seasons against an independent reference:
// astronomy-engine's instants of the same definitions
// (tests/fixtures/sky_reference/, see tests/tools/make_sky_reference.js),
// every phase of every tenth year 1800-2200 and of 1801 and 2199, every
// equinox and solstice of 1800-2200. Each instant is to be within a
// minute; the mean of the signed differences is to stay small, which a
// slip of convention (the Sun's aberration, about 40 s) would not.

#include "astro/sky_events.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/engine/reference_table.h"

namespace varnel::astro {
namespace {

constexpr double kMostSeconds = 60;
constexpr double kMostMeanSeconds = 15;
constexpr std::int64_t kDay = 86400;

// The differences (ours less the reference's) of one kind of event.
struct Differences {
  double most = 0;
  double sum = 0;
  double sum_of_sizes = 0;
  int count = 0;

  void add(double seconds) {
    most = std::max(most, std::fabs(seconds));
    sum += seconds;
    sum_of_sizes += std::fabs(seconds);
    ++count;
  }
  double mean() const { return count == 0 ? 0 : sum / count; }
  double mean_size() const { return count == 0 ? 0 : sum_of_sizes / count; }
};

void expect_close_on_the_whole(const char* what, const std::array<Differences, 4>& kinds,
                               const std::array<const char*, 4>& names) {
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const Differences& d = kinds[k];
    std::printf("%s, %s: %d compared, most %.1f s, mean %+.1f s, mean size %.1f s\n", what,
                names[k], d.count, d.most, d.mean(), d.mean_size());
    EXPECT_GT(d.count, 0) << names[k];
    EXPECT_LE(d.most, kMostSeconds) << names[k];
    EXPECT_LE(std::fabs(d.mean()), kMostMeanSeconds) << names[k];
  }
}

constexpr std::array<const char*, 4> kQuarterNames{"new Moon", "first quarter", "full Moon",
                                                   "last quarter"};
constexpr std::array<const char*, 4> kSeasonNames{"March equinox", "June solstice",
                                                  "September equinox", "December solstice"};

struct ReferencePhase {
  int quarter = 0;
  double instant = 0;
  std::string utc;
};

std::map<std::int32_t, std::vector<ReferencePhase>> reference_phases_by_year() {
  const testing::ReferenceTable table = testing::read_reference_table("moon_phases.csv");
  const std::size_t year = table.column("year"), quarter = table.column("quarter"),
                    instant = table.column("unix_seconds"), utc = table.column("utc");
  std::map<std::int32_t, std::vector<ReferencePhase>> years;
  for (const auto& row : table.rows) {
    years[std::stoi(row[year])].push_back(
        {std::stoi(row[quarter]), std::stod(row[instant]), row[utc]});
  }
  return years;
}

TEST(MoonPhases, EveryPhaseOfTheSampledYearsWithinAMinute) {
  const auto years = reference_phases_by_year();
  ASSERT_TRUE(years.contains(1800) && years.contains(1801) && years.contains(2199) &&
              years.contains(2200));
  std::array<Differences, 4> kinds;
  for (const auto& [year, reference] : years) {
    const std::vector<MoonPhaseEvent> ours = moon_phases_between(
        testing::unix_seconds_of_new_year(year), testing::unix_seconds_of_new_year(year + 1));
    ASSERT_EQ(ours.size(), reference.size()) << year;
    for (std::size_t i = 0; i < ours.size(); ++i) {
      ASSERT_EQ(static_cast<int>(ours[i].quarter), reference[i].quarter) << reference[i].utc;
      const double difference = static_cast<double>(ours[i].instant) - reference[i].instant;
      EXPECT_LE(std::fabs(difference), kMostSeconds) << reference[i].utc;
      kinds[reference[i].quarter].add(difference);
    }
  }
  expect_close_on_the_whole("phases", kinds, kQuarterNames);
}

TEST(MoonPhases, NextFromAnyEarlierInstantOfTheSameQuarter) {
  // From an hour, a day and six days before each reference phase: the next
  // phase of its kind is that one; the next of any kind is it too from an
  // hour before.
  const auto years = reference_phases_by_year();
  for (const std::int32_t year : {1800, 1900, 2000, 2200}) {
    for (const ReferencePhase& phase : years.at(year)) {
      const auto quarter = static_cast<MoonQuarter>(phase.quarter);
      const auto at = static_cast<std::int64_t>(phase.instant);
      const MoonPhaseEvent next = next_moon_phase(at - 3600);
      EXPECT_EQ(next.quarter, quarter) << phase.utc;
      EXPECT_NEAR(static_cast<double>(next.instant), phase.instant, kMostSeconds) << phase.utc;
      for (const std::int64_t before : {std::int64_t{3600}, kDay, 6 * kDay}) {
        const MoonPhaseEvent same = next_moon_phase(at - before, quarter);
        EXPECT_EQ(same.quarter, quarter) << phase.utc;
        EXPECT_EQ(same.instant, next.instant) << phase.utc << " from " << before << " s before";
      }
    }
  }
}

TEST(MoonPhases, IntervalTakesItsStartAndLeavesItsEnd) {
  // The instants are whole seconds: an interval [from, until) holds a phase
  // at from and none at until; "next" is strictly later.
  const MoonPhaseEvent full =
      next_moon_phase(testing::unix_seconds_of_new_year(2024), MoonQuarter::kFullMoon);
  const std::int64_t t = full.instant;

  const std::vector<MoonPhaseEvent> at_start = moon_phases_between(t, t + 1);
  ASSERT_EQ(at_start.size(), 1u);
  EXPECT_EQ(at_start[0].instant, t);
  EXPECT_EQ(at_start[0].quarter, MoonQuarter::kFullMoon);
  const std::vector<MoonPhaseEvent> before = moon_phases_between(t - 10 * kDay, t);
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.back().quarter, MoonQuarter::kFirstQuarter);
  EXPECT_LT(before.back().instant, t);
  const std::vector<MoonPhaseEvent> through = moon_phases_between(t - 10 * kDay, t + 1);
  ASSERT_EQ(through.size(), before.size() + 1);
  EXPECT_EQ(through.back().instant, t);
  EXPECT_TRUE(moon_phases_between(t + 1, t + 2 * kDay).empty());
  EXPECT_TRUE(moon_phases_between(t, t).empty());
  EXPECT_TRUE(moon_phases_between(t + kDay, t).empty());

  EXPECT_EQ(next_moon_phase(t - 1).instant, t);
  const MoonPhaseEvent after = next_moon_phase(t);
  EXPECT_EQ(after.quarter, MoonQuarter::kLastQuarter);
  EXPECT_GT(after.instant, t + 5 * kDay);
  EXPECT_LT(after.instant, t + 9 * kDay);
  EXPECT_GT(next_moon_phase(t, MoonQuarter::kFullMoon).instant, t + 29 * kDay);
}

TEST(MoonPhases, QuartersFollowInTurnAcrossTheRange) {
  // Over two centuries of phases (the whole range's ends and middle, a few
  // years each): each phase is the next quarter after the one before, a
  // quarter of a lunation later, give or take the Moon's inequalities.
  for (const std::int32_t year : {1800, 2000, 2195}) {
    const std::vector<MoonPhaseEvent> phases = moon_phases_between(
        testing::unix_seconds_of_new_year(year), testing::unix_seconds_of_new_year(year + 5));
    ASSERT_GT(phases.size(), 240u) << year;
    for (std::size_t i = 1; i < phases.size(); ++i) {
      EXPECT_EQ(static_cast<int>(phases[i].quarter),
                (static_cast<int>(phases[i - 1].quarter) + 1) % 4)
          << year << " #" << i;
      const std::int64_t gap = phases[i].instant - phases[i - 1].instant;
      EXPECT_GT(gap, 5 * kDay + kDay / 2) << year << " #" << i;
      EXPECT_LT(gap, 9 * kDay) << year << " #" << i;
    }
  }
}

TEST(Seasons, EveryEquinoxAndSolsticeOf1800To2200WithinAMinute) {
  const testing::ReferenceTable table = testing::read_reference_table("seasons.csv");
  const std::size_t year = table.column("year"), season = table.column("season"),
                    instant = table.column("unix_seconds"), utc = table.column("utc");
  ASSERT_EQ(table.rows.size(), 401u * 4);
  std::array<Differences, 4> kinds;
  for (std::size_t i = 0; i < table.rows.size(); i += 4) {
    const std::int32_t y = std::stoi(table.rows[i][year]);
    const std::array<SeasonEvent, 4> ours = seasons_of_year(y);
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& row = table.rows[i + k];
      ASSERT_EQ(std::stoi(row[year]), y);
      ASSERT_EQ(static_cast<int>(ours[k].season), std::stoi(row[season])) << row[utc];
      const double difference = static_cast<double>(ours[k].instant) - std::stod(row[instant]);
      EXPECT_LE(std::fabs(difference), kMostSeconds) << row[utc];
      kinds[k].add(difference);
    }
    // Each falls in its own year.
    EXPECT_GE(ours[0].instant, testing::unix_seconds_of_new_year(y));
    EXPECT_LT(ours[3].instant, testing::unix_seconds_of_new_year(y + 1));
  }
  expect_close_on_the_whole("seasons", kinds, kSeasonNames);
}

}  // namespace
}  // namespace varnel::astro
