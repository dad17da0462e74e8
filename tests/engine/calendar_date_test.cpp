// The calendar date of a Julian day number, as the engine gives it (its
// text is the presenter's).

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace varnel::astro
