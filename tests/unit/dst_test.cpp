/*
 * Checks the daylight time rule by itself and then the day preparation that applies it to a site.
 * dst_in_effect is tried on chosen changeover dates and on each date from 1800 to 2200 against
 * Sundays computed by the standard calendar library. The DayPrep tests set a Julian day, call
 * prepare_date_fields and read back the calendar fields, the zone in effect and its abbreviation.
 * The site is input there and the date carries the results, so one site can serve many dates in
 * any order.
 */
#include "driver/dst.h"

#include <gtest/gtest.h>

#include <chrono>

#include "astro/calendar.h"
#include "present/date_text.h"

namespace varnel {
namespace {

struct DstCase {
  int month, day, year, expected;
  const char* why;
};

TEST(DstInEffect, ChangeoverDates) {
  // The change counts for the whole date: the start Sunday gives 1 and the end Sunday 0. A second
  // Sunday falls on the 8th to the 14th and a first on the 1st to the 7th, so 2015 and 2010 give
  // the earliest and latest changes of the newer rule.
  const DstCase cases[] = {
      {4, 7, 1991, 1, "1991: the first Sunday of April is daylight time"},
      {4, 6, 1991, 0, "the day before it"},
      {10, 27, 1991, 0, "the last Sunday of October is standard time"},
      {10, 26, 1991, 1, "the day before it"},
      {10, 24, 1991, 1, "October 24 always before the change"},
      {10, 31, 1991, 0, "after the last Sunday"},
      {3, 31, 1991, 0, "March is standard time before 2007"},
      {7, 4, 1991, 1, "summer"},
      {1, 1, 1991, 0, "winter"},
      {11, 1, 1991, 0, "November"},
      {4, 1, 2001, 1, "April 1 a Sunday: daylight time from the 1st"},
      {3, 31, 2001, 0, "the day before"},
      {10, 31, 1999, 0, "October 31 the last Sunday"},
      {10, 30, 1999, 1, "the day before"},
      {4, 2, 2006, 1, "2006: the old rule, first Sunday April 2"},
      {4, 1, 2006, 0, "2006: April 1"},
      {3, 12, 2006, 0, "2006: the second Sunday of March is still standard time"},
      {10, 29, 2006, 0, "2006: the last Sunday of October"},
      {10, 28, 2006, 1, "2006: the day before"},
      {3, 11, 2007, 1, "2007: the second Sunday of March is daylight time"},
      {3, 10, 2007, 0, "2007: the day before"},
      {3, 4, 2007, 0, "2007: the first Sunday of March does not count"},
      {4, 1, 2007, 1, "2007: April"},
      {10, 28, 2007, 1, "2007: the last Sunday of October no longer ends it"},
      {11, 3, 2007, 1, "2007: the day before the first Sunday of November"},
      {11, 4, 2007, 0, "2007: the first Sunday of November is standard time"},
      {3, 8, 2015, 1, "the earliest second Sunday, March 8"},
      {3, 7, 2015, 0, "the day before"},
      {11, 1, 2015, 0, "the earliest first Sunday, November 1"},
      {10, 31, 2015, 1, "the day before"},
      {3, 14, 2010, 1, "the latest second Sunday, March 14"},
      {3, 13, 2010, 0, "the day before"},
      {11, 7, 2010, 0, "the latest first Sunday, November 7"},
      {11, 6, 2010, 1, "the day before"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dst_in_effect(c.month, c.day, c.year), c.expected)
        << c.month << "-" << c.day << "-" << c.year << ": " << c.why;
  }
}

// Every date of every year against the changeover Sundays taken from the civil
// calendar: daylight time from the start Sunday up to the day before the end
// Sunday.
TEST(DstInEffect, EveryDateOfTheRangeFollowsItsYearsRule) {
  using namespace std::chrono;
  // Counts each wrong date, while the test below prints only the first five, so a broken rule does
  // not flood the log.
  int mismatches = 0;
  for (int y = 1800; y <= 2200; ++y) {
    const year yr{y};
    // Sunday[1] is the month's first Sunday and Sunday[last] its last. 1991 gives April 7 and
    // October 27, 2007 gives March 11 and November 4.
    const sys_days start =
        y < 2007 ? sys_days{yr / April / Sunday[1]} : sys_days{yr / March / Sunday[2]};
    const sys_days end =
        y < 2007 ? sys_days{yr / October / Sunday[last]} : sys_days{yr / November / Sunday[1]};
    for (sys_days day{yr / January / 1}; day <= sys_days{yr / December / 31}; day += days{1}) {
      const year_month_day date{day};
      // The start is included and the end is not: in 1991 April 7 expects 1 and October 27 expects
      // 0.
      const int expected = (day >= start && day < end) ? 1 : 0;
      // The chrono month and day convert explicitly to unsigned, hence the two casts on the way to
      // int.
      const int got = dst_in_effect(static_cast<int>(static_cast<unsigned>(date.month())),
                                    static_cast<int>(static_cast<unsigned>(date.day())), y);
      if (got != expected && ++mismatches <= 5) {
        ADD_FAILURE() << static_cast<unsigned>(date.month()) << "-"
                      << static_cast<unsigned>(date.day()) << "-" << static_cast<int>(date.year())
                      << ": " << got << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

class DayPrep : public ::testing::Test {
 protected:
  // A named zone, 5 hours behind UTC in standard time; dst_observed is 1 where the site keeps
  // daylight time and 0 where it does not.
  static SiteConfig eastern(std::int16_t dst_observed) {
    SiteConfig site;
    site.latitude = 33.82;
    site.longitude = -84.35;
    site.standard_zone = -5;
    site.dst_observed = dst_observed;
    site.zone_abbrev = "EST";
    return site;
  }
  // Sets just the Julian day, which must be there before prepare_date_fields derives the other
  // fields from it.
  static DateFields on(const char* date) {
    DateFields fields;
    fields.current_jd = julian_day_of_text(date);
    return fields;
  }
};

TEST_F(DayPrep, SetsTheCalendarFieldsOfTheDate) {
  SiteConfig site = eastern(1);
  DateFields date = on("03-05-1991");
  prepare_date_fields(site, date);
  EXPECT_EQ(date.month, 3);
  EXPECT_EQ(date.day, 5);
  EXPECT_EQ(date.year, 1991);
  // The texts are padded with a zero to two digits, unlike the entry form, which shows the same
  // month as "3 ".
  EXPECT_EQ(date.month_text, "03");
  EXPECT_EQ(date.day_text, "05");
  EXPECT_EQ(date.year_text, "1991");

  date = on("12-31-2200");
  prepare_date_fields(site, date);
  EXPECT_EQ(date.month_text, "12");
  EXPECT_EQ(date.day_text, "31");
  EXPECT_EQ(date.year_text, "2200");
}

TEST_F(DayPrep, NamedZoneSwitchesBetweenDaylightAndStandardTime) {
  SiteConfig site = eastern(1);
  // Dates jump between summer and winter on purpose of order: December after July shows whether
  // anything of the previous date lingers. Daylight time adds one hour, -5 + 1 = -4.
  const struct {
    const char* date;
    float zone;
    const char* abbrev;
  } steps[] = {
      {"07-04-1991", -4, "EDT"}, {"12-25-1991", -5, "EST"}, {"04-07-1991", -4, "EDT"},
      {"04-06-1991", -5, "EST"}, {"03-11-2007", -4, "EDT"}, {"11-04-2007", -5, "EST"},
  };
  // One site through a sequence of dates: each date has its own offset and
  // abbreviation, and the site stays as it was.
  for (const auto& step : steps) {
    DateFields date = on(step.date);
    prepare_date_fields(site, date);
    EXPECT_EQ(date.zone_in_effect, step.zone) << step.date;
    EXPECT_EQ(date.zone_abbrev, step.abbrev) << step.date;
    // EDT goes into the date alone. Written to the site, it would turn up again on the next winter
    // date.
    EXPECT_EQ(site.zone_abbrev, "EST") << step.date;
  }
}

TEST_F(DayPrep, NamedZoneWithoutDaylightTimeKeepsItsStandardTime) {
  SiteConfig site = eastern(0);
  for (const char* when : {"07-04-1991", "12-25-1991"}) {
    DateFields date = on(when);
    prepare_date_fields(site, date);
    // July 4 would be -4 if the calendar rule were applied without looking at dst_observed.
    EXPECT_EQ(date.zone_in_effect, -5) << when;
    EXPECT_EQ(date.zone_abbrev, "EST") << when;
  }
}

// For an international zone the flag alone decides and the changeover Sundays play no part:
// January 15 gets 1 + 1 = 2 when it is set, just as July 4 does, and 1 when it is not.
TEST_F(DayPrep, InternationalZoneAddsAnHourOnEveryDate) {
  SiteConfig site;
  site.latitude = 51.5;
  site.standard_zone = 1;
  site.international_zone = true;
  site.zone_abbrev = " 1";
  for (std::int16_t observed : {1, 0}) {
    site.dst_observed = observed;
    for (const char* when : {"01-15-1991", "07-04-1991", "12-25-1991"}) {
      DateFields date = on(when);
      prepare_date_fields(site, date);
      EXPECT_EQ(date.zone_in_effect, observed == 1 ? 2.0f : 1.0f) << when;
      // The site's own " 1" is not carried over; the date's abbreviation is empty with or without
      // the added hour.
      EXPECT_EQ(date.zone_abbrev, "") << when;
    }
  }
}

}  // namespace
}  // namespace varnel
