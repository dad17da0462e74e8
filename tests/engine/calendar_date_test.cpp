// The calendar date of a Julian day number, as the engine gives it (its
// text is the presenter's).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "astro/calendar.h"

namespace varnel::astro {
namespace {

TEST(CalendarDate, KnownDayNumbers) {
  struct Case {
    std::int32_t julian_day;
    std::int64_t month, day, year;
  };
  // clang-format off
  constexpr Case kCases[] = {
      {2378497,  1,  1, 1800},   // first day of the accepted range
      {2444239, 12, 31, 1979},   // the day count's epoch
      {2451545,  1,  1, 2000},
      {2451604,  2, 29, 2000},   // 2000 is a leap year
      {2415079,  2, 28, 1900},   // 1900 is not
      {2415080,  3,  1, 1900},
      {2451971,  3,  2, 2001},
      {2524958, 12, 31, 2200},   // last day of the accepted range
  };
  // clang-format on
  for (const Case& c : kCases) {
    const CalendarDate date = calendar_date_of(c.julian_day);
    EXPECT_EQ(date.month, c.month) << c.julian_day;
    EXPECT_EQ(date.day, c.day) << c.julian_day;
    EXPECT_EQ(date.year, c.year) << c.julian_day;
  }
}

TEST(CalendarDate, TurnsBackIntoItsDayNumber) {
  for (std::int32_t j = 2378497; j <= 2524958; ++j) {
    const CalendarDate date = calendar_date_of(j);
    ASSERT_EQ(julian_day_number(static_cast<std::int32_t>(date.month),
                                static_cast<std::int32_t>(date.day),
                                static_cast<std::int32_t>(date.year)),
              j);
  }
}

// The civil conversions against the standard library's calendar, over the
// range and a little beyond it on both sides.
TEST(CalendarDate, ConversionsAgreeWithTheStandardCalendar) {
  using namespace std::chrono;
  const sys_days first = sys_days{year(1799) / 1 / 1};
  const sys_days last = sys_days{year(2201) / 12 / 31};
  for (sys_days day = first; day <= last; day += days(1)) {
    const year_month_day ymd{day};
    const CalendarDate date{static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                            static_cast<int>(unsigned(ymd.day()))};
    const std::int64_t count = day.time_since_epoch().count();
    ASSERT_EQ(days_since_1970(date), count);
    ASSERT_EQ(date_of_days_since_1970(count), date);
    ASSERT_EQ(weekday_of(date), static_cast<int>(weekday{day}.c_encoding()) + 1);
    ASSERT_TRUE(is_valid_date(date));
    ASSERT_EQ(julian_day_at(count * 86400 + 86399, 0), julian_day_number(date));
  }
}

TEST(CalendarDate, ValidDatesAndTheirText) {
  struct Case {
    CalendarDate date;
    bool valid;
  };
  const Case kCases[] = {
      {{2000, 2, 29}, true},  {{1900, 2, 29}, false}, {{2027, 4, 31}, false},
      {{2027, 13, 1}, false}, {{2027, 0, 1}, false},  {{2027, 1, 0}, false},
  };
  for (const Case& c : kCases) EXPECT_EQ(is_valid_date(c.date), c.valid) << iso_date_text(c.date);
  EXPECT_EQ(iso_date_text({2027, 3, 14}), "2027-03-14");
  EXPECT_EQ(iso_date_text({1800, 1, 1}), "1800-01-01");
  // An instant before 1970 belongs to the day before when it is not midnight.
  EXPECT_EQ(julian_day_at(-1, 0), kUnixEpochJulianDay - 1);
  EXPECT_EQ(julian_day_at(-1, 3600), kUnixEpochJulianDay);
}

}  // namespace
}  // namespace varnel::astro
