#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "present/date_text.h"

namespace varnel::astro {
namespace {

struct DateCase {
  const char* text;
  std::int32_t julian_day;
};

// Dates whose day numbers pin the epochs, the ends of the accepted range and
// the Gregorian leap-year rule (2000 leap, 1900 and 2100 not).
constexpr DateCase kDates[] = {
    {"01-01-2000", 2451545}, {"01-01-1800", 2378497}, {"12-31-2200", 2524958},
    {"12-31-1979", 2444239}, {"02-29-2000", 2451604}, {"02-28-1900", 2415079},
    {"03-01-1900", 2415080}, {"02-28-2100", 2488128}, {"03-01-2100", 2488129},
    {"02-29-2096", 2486668}, {"03-05-1991", 2448321},
};

TEST(Calendar, DateTextsAndDayNumbersConvertBothWays) {
  for (const auto& c : kDates) {
    EXPECT_EQ(julian_day_of_text(c.text), c.julian_day) << c.text;
    EXPECT_EQ(text_of_julian_day(c.julian_day), c.text) << c.julian_day;
  }
}

TEST(Calendar, ImpossibleDatesAreNotRejected) {
  EXPECT_EQ(julian_day_of_text("02-30-2001"), 2451971);
  EXPECT_EQ(text_of_julian_day(2451971), "03-02-2001");
  EXPECT_EQ(julian_day_of_text("13-01-2000"), julian_day_of_text("01-01-2001"));
}

TEST(Calendar, FieldsAreReadByPositionWithBlanksSkipped) {
  const DateCase cases[] = {
      {"01/01/2000", 2451545},  // separators are not looked at
      {" 1- 1-2000", 2451545},  // leading blanks
      {"1 -1 -2000", 2451545},  // blanks inside a field are skipped too
      {"01-01-2000 trailing", 2451545},
      {"01-01-20x0", julian_day_of_text("01-01-0020")},  // reading stops at the first non-digit
  };
  for (const auto& c : cases) EXPECT_EQ(julian_day_of_text(c.text), c.julian_day) << c.text;
}

TEST(Calendar, ShortOrGarbledTextsReadMissingFieldsAsZero) {
  // A text cut short is read without going past its end; missing fields are 0.
  EXPECT_EQ(julian_day_of_text("01-01"), julian_day_of_text("01-01-0000"));
  EXPECT_EQ(julian_day_of_text(""), julian_day_of_text("00-00-0000"));
  EXPECT_EQ(julian_day_of_text("ab-cd-efgh"), julian_day_of_text("00-00-0000"));
  // A huge year (an exponent) stays in range of the arithmetic and still
  // counts as later than any four-digit year.
  EXPECT_GT(julian_day_of_text("01-01-9E99"), julian_day_of_text("12-31-9999"));
}

TEST(Calendar, JdToDateWritesShortYearsWithTheirSignPlace) {
  // The last four characters of the year written with a blank sign place.
  EXPECT_EQ(text_of_julian_day(julian_day_of_text("01-01-0999")), "01-01- 999");
  EXPECT_EQ(julian_day_of_text("01-01- 999"), julian_day_of_text("01-01-0999"));
}

TEST(Calendar, YmdToJdGivesTheJulianDateOfTheMoment) {
  EXPECT_DOUBLE_EQ(julian_date_of(2000, 1, 1), 2451544.5);
  EXPECT_DOUBLE_EQ(julian_date_of(2000, 1, 1.5), 2451545.0);
  EXPECT_DOUBLE_EQ(julian_date_of(2000, 1, 1.75), 2451545.25);
  EXPECT_DOUBLE_EQ(julian_date_of(1900, 3, 1), 2415079.5);
  EXPECT_DOUBLE_EQ(julian_date_of(1979, 12, 31), 2444238.5);
}

TEST(Calendar, YmdToJdUsesTheJulianCalendarBefore1582) {
  // Worked dates of the Julian calendar from the standard tables.
  EXPECT_NEAR(julian_date_of(837, 4, 10.3), 2026871.8, 1e-9);
  EXPECT_DOUBLE_EQ(julian_date_of(333, 1, 27.5), 1842713.0);
  // Julian leap year 1500: February 29 exists, so March 1 is two days on.
  EXPECT_DOUBLE_EQ(julian_date_of(1500, 3, 1) - julian_date_of(1500, 2, 28), 2.0);
}

TEST(Calendar, EveryAcceptedDayRoundTrips) {
  int failures = 0;
  for (std::int32_t j = 2378497; j <= 2524958 && failures < 10; ++j) {
    const std::string text = text_of_julian_day(j);
    ASSERT_EQ(text.size(), 10u) << j;
    if (julian_day_of_text(text) != j) {
      ADD_FAILURE() << j << " -> " << text << " -> " << julian_day_of_text(text);
      ++failures;
    }
    const double year = std::stod(text.substr(6, 4));
    const double month = std::stod(text.substr(0, 2));
    const double day = std::stod(text.substr(3, 2));
    if (julian_date_of(year, month, day) != j - 0.5) {
      ADD_FAILURE() << text << ": ymdtojd " << julian_date_of(year, month, day);
      ++failures;
    }
  }
}

TEST(Calendar, SuccessiveDayNumbersAreSuccessiveDates) {
  // The last day of each month is followed by the first of the next.
  EXPECT_EQ(text_of_julian_day(julian_day_of_text("01-31-2000") + 1), "02-01-2000");
  EXPECT_EQ(text_of_julian_day(julian_day_of_text("02-29-2000") + 1), "03-01-2000");
  EXPECT_EQ(text_of_julian_day(julian_day_of_text("02-28-1900") + 1), "03-01-1900");
  EXPECT_EQ(text_of_julian_day(julian_day_of_text("12-31-1999") + 1), "01-01-2000");
}

}  // namespace
}  // namespace varnel::astro
