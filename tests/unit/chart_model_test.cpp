#include "present/chart_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "astro/calendar.h"
#include "driver/chart_run.h"
#include "driver/cli_options.h"
#include "present/date_text.h"

namespace varnel::chart {
namespace {

using astro::CrossingKind;
using astro::EventStatus;

constexpr float kHalfMinute = 1.0f / 120.0f;

ChartRequest request_for(int year, double latitude, double longitude, float offset,
                         std::int16_t twilight_angle = 18) {
  return chart_request({latitude, longitude, "test zone"}, twilight_angle, year,
                       [offset](std::int32_t) { return offset; });
}

std::int32_t jd_of(const char* mm_dd_yyyy) { return julian_day_of_text(mm_dd_yyyy); }

const ChartDate& date_of(const YearChart& chart, int month, int day) {
  return chart.dates.at(static_cast<std::size_t>(chart.month_start.at(month - 1) + day - 1));
}

float night_hours(const ChartDate& date) {
  float hours = 0;
  for (const SkySpan& s : date.sky) {
    if (s.sky != Sky::kDaylight) hours += s.end - s.start;
  }
  return hours;
}

// Every date's spans cover noon to noon in order, with no gap or overlap.
void expect_whole_nights(const YearChart& chart) {
  for (const ChartDate& date : chart.dates) {
    ASSERT_FALSE(date.sky.empty());
    EXPECT_EQ(date.sky.front().start, 0.0f);
    EXPECT_EQ(date.sky.back().end, kNightHours);
    for (std::size_t i = 1; i < date.sky.size(); ++i) {
      EXPECT_EQ(date.sky[i].start, date.sky[i - 1].end) << date.month << "-" << date.day;
      EXPECT_NE(date.sky[i].sky, date.sky[i - 1].sky);
    }
  }
}

TEST(ChartModel, YearHasEveryDateAndMonthStarts) {
  const YearChart leap = build_year_chart(request_for(2028, 40, -75, -5));
  EXPECT_EQ(leap.dates.size(), 366u);
  const YearChart common = build_year_chart(request_for(2027, 40, -75, -5));
  ASSERT_EQ(common.dates.size(), 365u);
  const std::array<int, 12> starts{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  EXPECT_EQ(common.month_start, starts);
  EXPECT_EQ(common.dates.front().month, 1);
  EXPECT_EQ(common.dates.front().day, 1);
  EXPECT_EQ(common.dates.back().month, 12);
  EXPECT_EQ(common.dates.back().day, 31);
  EXPECT_EQ(common.dates.back().julian_day, jd_of("12-31-2027"));
  EXPECT_EQ(common.today_index, -1);
  expect_whole_nights(common);
}

TEST(ChartModel, YearsOutsideTheRangeAreRefused) {
  EXPECT_THROW(build_year_chart(request_for(1799, 0, 0, 0)), std::out_of_range);
  EXPECT_THROW(build_year_chart(request_for(2201, 0, 0, 0)), std::out_of_range);
  // The last year needs the first date after it, which the engine computes too.
  const YearChart last = build_year_chart(request_for(2200, 51.5, 0, 0));
  EXPECT_EQ(last.dates.size(), 365u);
  const YearChart first = build_year_chart(request_for(1800, 51.5, 0, 0));
  EXPECT_EQ(first.dates.size(), 365u);
}

TEST(ChartModel, EquatorHasTwelveHourNightsAllYear) {
  const YearChart chart = build_year_chart(request_for(2027, 0, 0, 0));
  expect_whole_nights(chart);
  for (const ChartDate& date : chart.dates) {
    EXPECT_NEAR(night_hours(date), 11.9f, 0.25f) << date.month << "-" << date.day;
    // Twilight at 18 degrees lasts a little over an hour each side at the equator.
    EXPECT_NEAR(date.darkness_hours, 9.4f, 0.5f) << date.month << "-" << date.day;
    // Darkness sits around midnight (12 hours after noon).
    EXPECT_EQ(sky_at(date, 12.0f), Sky::kDarkness);
    EXPECT_EQ(sky_at(date, 0.5f), Sky::kDaylight);
  }
}

TEST(ChartModel, PolarNightHasNoDaylight) {
  // At 78 N the December Sun stays 10 to 12 degrees below the horizon at noon:
  // with a civil twilight angle every hour is dark, with 18 degrees the noon
  // hours are twilight and the rest darkness; never a gap or a daylight hour.
  const YearChart civil = build_year_chart(request_for(2027, 78.2, 15.6, 1, 6));
  expect_whole_nights(civil);
  for (int day = 1; day <= 31; ++day) {
    const ChartDate& date = date_of(civil, 12, day);
    ASSERT_EQ(date.sky.size(), 1u) << "December " << day;
    EXPECT_EQ(date.sky[0].sky, Sky::kDarkness);
    EXPECT_EQ(date.darkness_hours, 24.0f);
  }
  const YearChart astronomical = build_year_chart(request_for(2027, 78.2, 15.6, 1));
  for (int day = 1; day <= 31; ++day) {
    const ChartDate& date = date_of(astronomical, 12, day);
    EXPECT_EQ(night_hours(date), 24.0f) << "December " << day;
    EXPECT_GT(date.darkness_hours, 14.0f) << "December " << day;
    EXPECT_EQ(sky_at(date, 0.0f), Sky::kTwilight);
    EXPECT_EQ(sky_at(date, 12.0f), Sky::kDarkness);
  }
  // And in June the Sun never sets: all daylight.
  const ChartDate& midsummer = date_of(astronomical, 6, 21);
  ASSERT_EQ(midsummer.sky.size(), 1u);
  EXPECT_EQ(midsummer.sky[0].sky, Sky::kDaylight);
}

TEST(ChartModel, SixtyFiveNorthHasNoDarknessAroundMidsummer) {
  const YearChart chart = build_year_chart(request_for(2027, 65, 25.5, 3));
  for (int day = 1; day <= 30; ++day) {
    const ChartDate& date = date_of(chart, 6, day);
    EXPECT_EQ(date.darkness_hours, 0.0f) << "June " << day;
  }
  // The Sun dips just below the horizon: a short twilight around midnight
  // (local midnight falls near 01:30 of the clock at this longitude and zone).
  const ChartDate& midsummer = date_of(chart, 6, 21);
  EXPECT_GT(night_hours(midsummer), 0.5f);
  EXPECT_LT(night_hours(midsummer), 3.5f);
  EXPECT_EQ(sky_at(midsummer, 13.5f), Sky::kTwilight);
  // In December the nights there are long and dark.
  EXPECT_GT(date_of(chart, 12, 21).darkness_hours, 10.0f);
}

TEST(ChartModel, MoonIsUpAllNightNearFullMoon) {
  const YearChart chart = build_year_chart(request_for(2027, 40, -75, -5));
  // The brightest Moon of each month: up through nearly all of that night's darkness.
  for (int month = 1; month <= 12; ++month) {
    const auto first = chart.dates.begin() + chart.month_start.at(month - 1);
    const auto last =
        month == 12 ? chart.dates.end() : chart.dates.begin() + chart.month_start.at(month);
    const auto full = std::max_element(first, last, [](const ChartDate& a, const ChartDate& b) {
      return a.moon_illumination < b.moon_illumination;
    });
    if (full == first || full == last - 1) continue;  // the peak fell in the next or last month
    EXPECT_GT(full->moon_illumination, 0.97) << month;
    const SkyHours hours = sky_hours(*full, 0, kNightHours);
    const auto dark = static_cast<std::size_t>(Sky::kDarkness);
    EXPECT_GT(hours.moonlit[dark], 0.85f * hours.sky[dark]) << month;
    EXPECT_TRUE(moon_up_at(*full, 12.0f)) << month;
  }
  // Near new Moon the illumination is small.
  const auto darkest = std::min_element(chart.dates.begin(), chart.dates.end(),
                                        [](const ChartDate& a, const ChartDate& b) {
                                          return a.moon_illumination < b.moon_illumination;
                                        });
  EXPECT_LT(darkest->moon_illumination, 0.02);
}

TEST(ChartModel, ClockChangesAndTodayAreMarked) {
  // Daylight time from March 14 to November 6, 2027.
  const std::int32_t begin = jd_of("03-14-2027"), end = jd_of("11-07-2027");
  const YearChart chart = build_year_chart(chart_request(
      {40.7, -74, "test zone"}, 18, 2027,
      [=](std::int32_t jd) { return jd >= begin && jd < end ? -4.0f : -5.0f; },
      jd_of("07-04-2027")));
  std::vector<int> changes;
  for (std::size_t i = 0; i < chart.dates.size(); ++i) {
    if (chart.dates[i].offset_changes) changes.push_back(static_cast<int>(i));
  }
  EXPECT_EQ(changes, (std::vector<int>{begin - jd_of("01-01-2027"), end - jd_of("01-01-2027")}));
  EXPECT_EQ(chart.today_index, jd_of("07-04-2027") - jd_of("01-01-2027"));
  EXPECT_EQ(date_of(chart, 7, 1).offset, -4.0f);
  EXPECT_EQ(date_of(chart, 1, 1).offset, -5.0f);
  // On the night into the change the morning is read on the new clock: sunrise
  // of March 14 comes about an hour later than that of March 13.
  auto sunrise = [](const ChartDate& date) {
    for (const SkySpan& s : date.sky) {
      if (s.sky == Sky::kDaylight && s.start > 12) return s.start;
    }
    return -1.0f;
  };
  const float before = sunrise(date_of(chart, 3, 12)), into = sunrise(date_of(chart, 3, 13));
  EXPECT_NEAR(into - before, 1.0f - 1.7f / 60, 0.05f);
}

// Hand-made results: the spans are read from the afternoon of the date and
// the morning of the next, with the half minute taken off.
astro::DayResult ordinary_day(float sunrise, float sunset, float dawn, float dusk) {
  astro::DayResult r;
  r.sun.events.crossings.add({CrossingKind::kRising, sunrise + kHalfMinute, 90});
  r.sun.events.crossings.add({CrossingKind::kSetting, sunset + kHalfMinute, 270});
  r.twilight.events.crossings.add({CrossingKind::kRising, dawn + kHalfMinute, 100});
  r.twilight.events.crossings.add({CrossingKind::kSetting, dusk + kHalfMinute, 260});
  r.moon.events.status = EventStatus::kBelowAllDay;
  return r;
}

void expect_spans(const ChartDate& date, const std::vector<SkySpan>& expected) {
  ASSERT_EQ(date.sky.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(date.sky[i].start, expected[i].start, 1e-4) << i;
    EXPECT_NEAR(date.sky[i].end, expected[i].end, 1e-4) << i;
    EXPECT_EQ(date.sky[i].sky, expected[i].sky) << i;
  }
}

TEST(ChartNight, EveningOfTheDateAndMorningOfTheNext) {
  const astro::DayResult date = ordinary_day(6, 18, 4.5f, 19.5f);
  const astro::DayResult next = ordinary_day(5.5f, 18.25f, 4, 20);
  ChartDate night;
  fill_night(date, next, night);
  expect_spans(night, {{0, 6, Sky::kDaylight},
                       {6, 7.5f, Sky::kTwilight},
                       {7.5f, 16, Sky::kDarkness},
                       {16, 17.5f, Sky::kTwilight},
                       {17.5f, 24, Sky::kDaylight}});
  EXPECT_NEAR(night.darkness_hours, 8.5f, 1e-4);
  EXPECT_TRUE(night.moon.empty());
}

TEST(ChartNight, PolarStatusesGiveWholeHalves) {
  astro::DayResult polar_day;
  polar_day.sun.events.status = EventStatus::kAboveAllDay;
  polar_day.twilight.events.status = EventStatus::kAboveAllDay;
  astro::DayResult polar_night;
  polar_night.sun.events.status = EventStatus::kBelowAllDay;
  polar_night.twilight.events.status = EventStatus::kBelowAllDay;
  polar_night.moon.events.status = EventStatus::kAboveAllDay;
  polar_night.moon.phase = 180;

  ChartDate night;
  fill_night(polar_day, polar_day, night);
  expect_spans(night, {{0, 24, Sky::kDaylight}});
  fill_night(polar_night, polar_night, night);
  expect_spans(night, {{0, 24, Sky::kDarkness}});
  ASSERT_EQ(night.moon.size(), 1u);
  EXPECT_EQ(night.moon[0].start, 0.0f);
  EXPECT_EQ(night.moon[0].end, 24.0f);
  EXPECT_NEAR(night.moon_illumination, 1.0, 1e-9);

  // The last date of polar day: the Sun sets in the evening and the next
  // morning's own search has it rising again.
  astro::DayResult last_day;
  last_day.sun.events.crossings.add({CrossingKind::kSetting, 23.5f + kHalfMinute, 350});
  last_day.twilight.events.status = EventStatus::kAboveAllDay;
  astro::DayResult next;
  next.sun.events.crossings.add({CrossingKind::kRising, 0.5f + kHalfMinute, 10});
  next.sun.events.crossings.add({CrossingKind::kSetting, 23.0f + kHalfMinute, 350});
  next.twilight.events.status = EventStatus::kAboveAllDay;
  fill_night(last_day, next, night);
  expect_spans(
      night,
      {{0, 11.5f, Sky::kDaylight}, {11.5f, 12.5f, Sky::kTwilight}, {12.5f, 24, Sky::kDaylight}});
}

// The chart is made from the values handed in, not computed again: a year
// of one hand-made night, with the clock put forward on one date.
TEST(ChartModel, MadeFromTheValuesHandedIn) {
  const ChartDays span = chart_days(2027);
  const std::int32_t change = jd_of("04-11-2027");
  ChartRequest request;
  request.year = 2027;
  request.offset_before = -5;
  for (std::int32_t jd = span.first; jd <= span.after; ++jd) {
    ChartDay day{jd >= change ? -4.0f : -5.0f, ordinary_day(6, 18, 4.5f, 19.5f)};
    const CalendarDate date = calendar_date_of(jd);
    day.result.year = date.year;
    day.result.month = date.month;
    day.result.day = date.day;
    day.result.julian_day = jd;
    request.days.push_back(day);
  }
  const YearChart chart = build_year_chart(request);
  ASSERT_EQ(chart.dates.size(), 365u);
  EXPECT_EQ(chart.month_start[3], 90);
  for (const ChartDate& date : chart.dates) {
    ASSERT_EQ(date.sky.size(), 5u);
    EXPECT_NEAR(date.sky[2].start, 7.5f, 1e-4);
    EXPECT_NEAR(date.sky[2].end, 16.5f, 1e-4);
    EXPECT_EQ(date.offset_changes, date.julian_day == change) << date.julian_day;
  }
  EXPECT_EQ(date_of(chart, 4, 10).offset, -5.0f);
  EXPECT_EQ(date_of(chart, 4, 11).offset, -4.0f);

  // Without the first date of the next year the last night has no morning.
  request.days.pop_back();
  EXPECT_THROW(build_year_chart(request), std::invalid_argument);
}

TEST(ChartNight, MoonSpansAcrossMidnight) {
  astro::DayResult date = ordinary_day(6, 18, 4.5f, 19.5f);
  astro::DayResult next = ordinary_day(6, 18, 4.5f, 19.5f);
  date.moon.events.status = EventStatus::kBothFound;
  date.moon.events.crossings.add({CrossingKind::kSetting, 3 + kHalfMinute, 280});
  date.moon.events.crossings.add({CrossingKind::kRising, 14 + kHalfMinute, 80});
  next.moon.events.status = EventStatus::kBothFound;
  next.moon.events.crossings.add({CrossingKind::kSetting, 4 + kHalfMinute, 280});
  next.moon.events.crossings.add({CrossingKind::kRising, 15 + kHalfMinute, 80});
  ChartDate night;
  fill_night(date, next, night);
  ASSERT_EQ(night.moon.size(), 1u);
  EXPECT_NEAR(night.moon[0].start, 2, 1e-4);
  EXPECT_NEAR(night.moon[0].end, 16, 1e-4);
  EXPECT_TRUE(moon_up_at(night, 12));
  EXPECT_FALSE(moon_up_at(night, 1));
  EXPECT_FLOAT_EQ(clock_hour(night.moon[0].end), 4.0f);
}

}  // namespace
}  // namespace varnel::chart
