/*
 * Checks the month and day name lookups and the weekday calculation, which numbers the days from 1
 * for Sunday to 7 for Saturday. Small tables pin a few names and dates, and show that numbers
 * outside the range give empty text. A walk over every date from 1800 through 2200 then compares
 * weekday with the calendar of std::chrono. The tests share no state, so their order does not
 * matter.
 */
#include "present/names.h"

#include <gtest/gtest.h>

#include <chrono>

namespace varnel {
namespace {

TEST(Names, MonthNamesWithoutTrailingBlanks) {
  const struct {
    int month;
    const char* name;
  } cases[] = {{1, "January"},   {2, "February"}, {5, "May"}, {9, "September"}, {10, "October"},
               {12, "December"}, {0, ""},         {13, ""},   {-1, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(month_name(static_cast<std::int16_t>(c.month)), c.name) << c.month;
  }
}

TEST(Names, DayNamesWithoutTrailingBlanks) {
  const struct {
    int number;
    const char* name;
  } cases[] = {{1, "Sunday"},   {2, "Monday"}, {4, "Wednesday"}, {5, "Thursday"},
               {7, "Saturday"}, {0, ""},       {8, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(day_name(static_cast<std::int16_t>(c.number)), c.name) << c.number;
  }
}

TEST(Names, WeekdaysOfKnownDates) {
  const struct {
    int month, day, year, weekday;
  } cases[] = {
      {1, 5, 1992, 1},    // Sunday
      {1, 1, 1800, 4},    // Wednesday, the first date of the range
      {1, 1, 2000, 7},    // Saturday
      {2, 28, 1900, 4},   // 1900 is no leap year: Wednesday, then
      {3, 1, 1900, 5},    // Thursday
      {2, 29, 2000, 3},   // 2000 is one: Tuesday
      {12, 31, 2200, 4},  // Wednesday, the last date of the range
  };
  for (const auto& c : cases) {
    EXPECT_EQ(weekday(static_cast<std::int16_t>(c.month), static_cast<std::int16_t>(c.day),
                      static_cast<std::int16_t>(c.year)),
              c.weekday)
        << c.month << "-" << c.day << "-" << c.year;
  }
}

TEST(Names, WeekdayAgreesWithTheCivilCalendarOverTheWholeRange) {
  using namespace std::chrono;
  const sys_days first{year{1800} / January / 1};
  const sys_days last{year{2200} / December / 31};
  int mismatches = 0;
  for (sys_days day = first; day <= last; day += days{1}) {
    const year_month_day date{day};
    // c_encoding counts from 0 for Sunday, so one is added to reach weekday's numbering: Saturday
    // 2000-01-01 encodes as 6 and is expected as 7.
    const int expected = static_cast<int>(std::chrono::weekday{day}.c_encoding()) + 1;
    const int got = weekday(static_cast<std::int16_t>(static_cast<unsigned>(date.month())),
                            static_cast<std::int16_t>(static_cast<unsigned>(date.day())),
                            static_cast<std::int16_t>(static_cast<int>(date.year())));
    // The counter goes up only when the first condition holds. Mismatches after the fifth are
    // still counted but not printed, so a systematic error does not flood the log with some
    // 146,000 entries.
    if (got != expected && ++mismatches <= 5) {
      ADD_FAILURE() << static_cast<unsigned>(date.month()) << "-"
                    << static_cast<unsigned>(date.day()) << "-" << static_cast<int>(date.year())
                    << ": " << got << " instead of " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace varnel
