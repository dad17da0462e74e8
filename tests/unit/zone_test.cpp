// Zones: the offsets of the database on both sides of a changeover, local
// mean time before standard time, fixed offsets, the classic zone, and the
// names that are refused.

#include "driver/zone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace varnel {
namespace {

std::unique_ptr<TimeZone> opened(const std::string& text) {
  ZoneOpen open = open_zone(text);
  EXPECT_TRUE(open.zone) << text << ": " << open.error;
  return std::move(open.zone);
}

// Seconds from 1970 of a UTC date and time.
std::int64_t utc(int y, int m, int d, int hours, int minutes) {
  const std::chrono::sys_days days = std::chrono::year_month_day{
      std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
      std::chrono::day(static_cast<unsigned>(d))};
  return days.time_since_epoch().count() * 86400LL + hours * 3600 + minutes * 60;
}

TEST(Zone, DateOffsetIsTheOneAtLocalNoon) {
  struct Case {
    const char* zone;
    CalendarDate date;
    int minutes;
    const char* abbreviation;
  };
  for (const Case& c : std::vector<Case>{
           {"Europe/London", {2026, 1, 1}, 0, "GMT"},
           {"Europe/London", {2026, 7, 1}, 60, "BST"},
           {"Europe/London", {2026, 3, 29}, 60, "BST"},  // changeover at 01:00 UTC
           {"Europe/London", {2026, 10, 25}, 0, "GMT"},
           {"Australia/Sydney", {2026, 1, 15}, 660, "AEDT"},
           {"Australia/Sydney", {2026, 7, 15}, 600, "AEST"},
           {"Australia/Sydney", {2026, 4, 5}, 600, "AEST"},
           {"America/New_York", {2027, 3, 14}, -240, "EDT"},
           {"America/New_York", {2027, 11, 7}, -300, "EST"},
           {"America/New_York", {2150, 7, 1}, -240, "EDT"},   // beyond the file's table: its rule
           {"Australia/Sydney", {2199, 1, 15}, 660, "AEDT"},  // the rule across the year's end
           {"Australia/Sydney", {2199, 7, 15}, 600, "AEST"},
           {"Europe/London", {1847, 11, 30}, -1, "LMT"},  // -0:01:15 to the minute
           {"Europe/London", {1847, 12, 2}, 0, "GMT"},
           {"America/New_York", {1850, 6, 1}, -296, "LMT"},  // -4:56:02 to the minute
           {"Asia/Kathmandu", {2026, 6, 1}, 345, "+0545"},
       }) {
    const auto zone = opened(c.zone);
    const ZoneOffset offset = zone->date_offset(c.date);
    EXPECT_EQ(offset.minutes, c.minutes) << c.zone << " " << c.date.year << "-" << c.date.month;
    EXPECT_EQ(offset.abbreviation, c.abbreviation) << c.zone;
    EXPECT_FLOAT_EQ(offset.engine_hours(), static_cast<float>(c.minutes / 60.0));
  }
}

TEST(Zone, EventsKeepTheOffsetOfTheirOwnInstant) {
  const auto zone = opened("America/New_York");
  const CalendarDate date{2027, 3, 14};
  const ZoneOffset noon = zone->date_offset(date);
  // 2 a.m. EST is 07:00 UTC: a minute before keeps EST, a minute after is EDT.
  EXPECT_EQ(zone->event_offset(utc(2027, 3, 14, 6, 59), date, noon).abbreviation, "EST");
  EXPECT_EQ(zone->event_offset(utc(2027, 3, 14, 7, 0), date, noon).abbreviation, "EDT");
}

TEST(Zone, FixedOffsets) {
  struct Case {
    const char* text;
    int minutes;
    const char* name;
    const char* abbreviation;
  };
  for (const Case& c : std::vector<Case>{{"+05:45", 345, "UTC+05:45", "+0545"},
                                         {"-3", -180, "UTC-03:00", "-03"},
                                         {"UTC-3", -180, "UTC-03:00", "-03"},
                                         {"UTC+5:30", 330, "UTC+05:30", "+0530"},
                                         {"+0545", 345, "UTC+05:45", "+0545"},
                                         {"UTC", 0, "UTC", "UTC"},
                                         {"Z", 0, "UTC", "UTC"},
                                         {"+14:00", 840, "UTC+14:00", "+14"}}) {
    const auto zone = opened(c.text);
    EXPECT_EQ(zone->name(), c.name) << c.text;
    const ZoneOffset offset = zone->date_offset({2026, 6, 1});
    EXPECT_EQ(offset.minutes, c.minutes) << c.text;
    EXPECT_EQ(offset.abbreviation, c.abbreviation) << c.text;
    EXPECT_EQ(zone->event_offset(0, {2026, 6, 1}, {}), offset) << c.text;
  }
}

TEST(Zone, RefusedNamesSayWhy) {
  for (const char* text :
       {"Mars/Olympus", "../../etc/passwd", "/etc/localtime", "Europe//London", "Europe/./London",
        "Europe/London/", "zone.tab", "", "+15:00", "+05:60", "UTC+", "-5:3", "+123456"}) {
    const ZoneOpen open = open_zone(text);
    EXPECT_FALSE(open.zone) << text;
    EXPECT_FALSE(open.error.empty()) << text;
  }
  EXPECT_NE(open_zone("Mars/Olympus").error.find("unknown time zone 'Mars/Olympus'"),
            std::string::npos);
}

TEST(Zone, ClassicZoneKeepsTheDateOffsetForEveryEvent) {
  SiteConfig eastern;
  eastern.standard_zone = -5;
  eastern.dst_observed = true;
  eastern.zone_name = "Eastern";
  eastern.zone_abbrev = "EST";
  const auto zone = classic_zone(eastern);
  EXPECT_EQ(zone->name(), "Eastern");
  const ZoneOffset summer = zone->date_offset({2027, 3, 14});  // the changeover Sunday
  EXPECT_EQ(summer, (ZoneOffset{-240, "EDT", -4.0f}));
  EXPECT_EQ(zone->date_offset({2027, 3, 13}), (ZoneOffset{-300, "EST", -5.0f}));
  EXPECT_EQ(zone->date_offset({2027, 11, 7}), (ZoneOffset{-300, "EST", -5.0f}));
  EXPECT_EQ(zone->event_offset(utc(2027, 3, 14, 5, 0), {2027, 3, 14}, summer), summer);

  SiteConfig international;
  international.standard_zone = 5.5f;
  international.dst_observed = true;
  international.international_zone = true;
  const ZoneOffset offset = classic_zone(international)->date_offset({2026, 1, 1});
  EXPECT_EQ(offset, (ZoneOffset{390, "", 6.5f}));
  // The engine is given the hours the file stores, also when whole minutes
  // cannot hold them.
  international.standard_zone = 5.33f;
  international.dst_observed = false;
  const ZoneOffset odd = classic_zone(international)->date_offset({2026, 1, 1});
  EXPECT_EQ(odd.minutes, 320);
  EXPECT_EQ(odd.engine_hours(), 5.33f);
}

TEST(Zone, OffsetText) {
  EXPECT_EQ(offset_text(0), "+00:00");
  EXPECT_EQ(offset_text(-296), "-04:56");
  EXPECT_EQ(offset_text(345), "+05:45");
}

TEST(Zone, LocalTimeText) {
  struct Case {
    std::int64_t utc;
    int offset_minutes;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{
           {utc(2027, 3, 14, 11, 42), -240, "2027-03-14T07:42-04:00"},
           {0, 0, "1970-01-01T00:00+00:00"},
           // Across midnight and the year's end, in both directions.
           {utc(2027, 1, 1, 0, 30), -60, "2026-12-31T23:30-01:00"},
           {utc(2026, 12, 31, 23, 30), 345, "2027-01-01T05:15+05:45"},
           // Before the epoch, at local mean time, and the last minute of the range.
           {utc(1800, 1, 1, 12, 0), 0, "1800-01-01T12:00+00:00"},
           {utc(1850, 6, 1, 12, 0), -296, "1850-06-01T07:04-04:56"},
           {utc(2200, 12, 31, 23, 59), 0, "2200-12-31T23:59+00:00"},
           // Seconds within the minute are not shown.
           {utc(2027, 3, 14, 11, 42) + 59, -240, "2027-03-14T07:42-04:00"},
       }) {
    EXPECT_EQ(local_time_text(c.utc, c.offset_minutes), c.text) << c.utc;
  }
}

}  // namespace
}  // namespace varnel
