// The rules zone files end with: each form of a change date and time, names
// and offsets, read and expanded as the C library reads the same text as TZ
// (zone_reference.h), and the texts that are no rule.

#include "driver/zone_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/zone_table.h"
#include "tests/unit/zone_reference.h"

namespace varnel {
namespace {

constexpr std::int64_t kFirst1971 = 31536000;

TEST(ZoneRule, EveryFormAgreesWithTheCLibrary) {
  for (const char* text : {
           "EST5EDT,M3.2.0,M11.1.0",
           "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",  // half hours; daylight time over the new year
           "IST-1GMT0,M10.5.0,M3.5.0/1",            // daylight time behind standard time
           "<+00>0<+02>-2,M3.5.0/1,M10.5.0/3",      // two hours of daylight time
           "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",       // a change time before midnight
           "EET-2EEST,M3.4.4/50,M10.4.4/50",        // a change time past the day
           "<-04>4<-03>,M9.1.6/24,M4.1.6/24",
           "NST3:30NDT,M3.2.0,M11.1.0",
           "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",
           "XST3XDT,J60/2:30,J300/1:15:30",  // Jn: day 60 is March 1 in every year
           "XST3XDT,59/2,299",               // n: February 29 counted in leap years
           "XST+3XDT+1:30:15,M4.5.3/-1:30:15,M9.3.6/167",
           "<+0545>-5:45",
           "<-00>0",
           "UTC0",
       }) {
    const std::optional<ZoneRule> rule = parse_zone_rule(text);
    ASSERT_TRUE(rule) << text;
    zone_reference::Reference reference = zone_reference::reference_of(text);
    ASSERT_EQ(reference.error, "") << text;
    // The C library reads a rule given as TZ with the changes of 1970 for
    // every year before it; from 1971 on it reads each year's own.
    reference.from = kFirst1971;
    for (const std::string& fault : zone_reference::differences(rule_table(*rule), reference)) {
      ADD_FAILURE() << text << ": " << fault;
    }
  }
}

TEST(ZoneRule, EveryYearHasItsOwnChanges) {
  // New York's rule in 1800 and 2200, as in any year: the second Sunday of
  // March at 2:00 EST and the first of November at 2:00 EDT.
  const ZoneRule rule = *parse_zone_rule("EST5EDT,M3.2.0,M11.1.0");
  const RuleYear y1800 = rule_year(rule, 1800);
  EXPECT_EQ(y1800.daylight_begins, -5364662400 + (31 + 28 + 8) * 86400LL + 7 * 3600);  // 03-09
  EXPECT_EQ(y1800.daylight_ends, -5364662400 + (304 + 1) * 86400LL + 6 * 3600);        // 11-02
  EXPECT_EQ(rule_type_at(rule, y1800.daylight_begins - 1).abbreviation, "EST");
  EXPECT_EQ(rule_type_at(rule, y1800.daylight_begins).abbreviation, "EDT");
  EXPECT_EQ(rule_type_at(rule, y1800.daylight_ends).abbreviation, "EST");
  const RuleYear y2200 = rule_year(rule, 2200);
  EXPECT_EQ(y2200.daylight_begins, 7258118400 + (31 + 28 + 8) * 86400LL + 7 * 3600);  // 03-09
}

TEST(ZoneRule, ReadsNamesOffsetsAndChanges) {
  const std::optional<ZoneRule> rule = parse_zone_rule("<-0330>3:30<-02>2,J60/-1:30:15,300/167");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->standard, (LocalTimeType{-12600, false, "-0330"}));
  ASSERT_TRUE(rule->daylight);
  EXPECT_EQ(*rule->daylight, (LocalTimeType{-7200, true, "-02"}));
  EXPECT_EQ(rule->daylight_begins.form, RuleChange::Form::kJulianNoLeap);
  EXPECT_EQ(rule->daylight_begins.day, 60);
  EXPECT_EQ(rule->daylight_begins.local_seconds, -(3600 + 30 * 60 + 15));
  EXPECT_EQ(rule->daylight_ends.form, RuleChange::Form::kDayOfYear);
  EXPECT_EQ(rule->daylight_ends.day, 300);
  EXPECT_EQ(rule->daylight_ends.local_seconds, 167 * 3600);
  // Without its own offset daylight time is an hour ahead; without a time a
  // change happens at 02:00.
  const std::optional<ZoneRule> plain = parse_zone_rule("CET-1CEST,M3.5.0,M10.5.0/3");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->daylight->utc_offset, 7200);
  EXPECT_EQ(plain->daylight_begins.local_seconds, 7200);
  EXPECT_EQ(plain->daylight_begins.month, 3);
  EXPECT_EQ(plain->daylight_begins.week, 5);
  EXPECT_EQ(plain->daylight_begins.weekday, 0);
  EXPECT_FALSE(parse_zone_rule("<+03>-3")->daylight);
}

TEST(ZoneRule, TextsThatAreNoRule) {
  for (const char* text : {
           "",
           "EST",
           "ES5",
           "5",
           "EST 5",
           "EST5 ",
           "<+03",
           "<+3>-3",
           "<+03>>-3",
           "EST25",
           "EST5:60",
           "EST5:30:60",
           "EST-",
           "EST5EDT",  // daylight time without its changes
           "EST5EDT,M3.2.0",
           "EST5EDT,M3.2.0,",
           "EST5EDT,M3.2.0,M11.1.0,",
           "EST5EDT,M13.2.0,M11.1.0",
           "EST5EDT,M0.2.0,M11.1.0",
           "EST5EDT,M3.6.0,M11.1.0",
           "EST5EDT,M3.0.0,M11.1.0",
           "EST5EDT,M3.2.7,M11.1.0",
           "EST5EDT,M3.2,M11.1.0",
           "EST5EDT,J0,J300",
           "EST5EDT,J366,J300",
           "EST5EDT,366,0",
           "EST5EDT,M3.2.0/168,M11.1.0",
           "EST5EDT,M3.2.0/2:,M11.1.0",
           "EST5,M3.2.0,M11.1.0",
           "EST5EDT4x,M3.2.0,M11.1.0",
           "EST5EDT,M3.2.0,M11.1.0 ",
           "EST1234",
       }) {
    EXPECT_FALSE(parse_zone_rule(text)) << "[" << text << "]";
  }
}

}  // namespace
}  // namespace varnel
