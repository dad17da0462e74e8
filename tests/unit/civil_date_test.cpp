// A changeover night's events in the exports and the event search: each
// on its own civil date, none lost in the hour the clocks repeat, none
// shown twice from the hour before the clocks skip. And the rules at the
// midnight between two dates' searches, on made-up searches.

#include "driver/civil_date.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "driver/cli_options.h"
#include "driver/zone.h"
#include "tests/unit/cli_output.h"

namespace varnel {
namespace {

using nlohmann::json;

using Site = TestSite;
constexpr Site kNewYork{"40.71", "-74.01", "America/New_York"};
constexpr Site kSantiago{"-33.45", "-70.67", "America/Santiago"};     // changes at 24:00
constexpr Site kLordHowe{"-31.55", "159.08", "Australia/Lord_Howe"};  // half an hour

std::string moonsets(const json& day) {
  std::string text;
  for (const char* key : {"set", "set2"}) {
    if (!day["moon"][key].is_null()) text += day["moon"][key]["time"].get<std::string>() + " ";
  }
  return text + day["moon"]["state"].get<std::string>();
}

TEST(ChangeoverNight, EachMoonsetOnItsOwnDateOnce) {
  struct Case {
    Site site;
    const char* date;
    const char* moonsets;  // of the date, then its state
  };
  const Case cases[] = {
      // Clocks back at 2 a.m.: the moonset of the repeated hour was on no date.
      {kNewYork, "2027-11-06", "no_set"},
      {kNewYork, "2027-11-07", "2027-11-07T00:51-04:00 rises_and_sets"},
      // Clocks forward at 2 a.m.: the moonset before midnight was on both dates.
      {kNewYork, "2030-03-09", "2030-03-09T23:35-05:00 rises_and_sets"},
      {kNewYork, "2030-03-10", "no_set"},
      // Clocks back at 24:00: the repeated hour ends the date.
      {kSantiago, "2028-04-01", "2028-04-01T23:04-04:00 rises_and_sets"},
      {kSantiago, "2028-04-02", "no_set"},
      // Clocks forward at 24:00.
      {kSantiago, "2027-09-04", "2027-09-04T23:09-04:00 rises_and_sets"},
      {kSantiago, "2027-09-05", "no_set"},
  };
  for (const Case& c : cases) {
    const std::vector<json> days = export_days(c.site, c.date, c.date, c.site.zone);
    ASSERT_EQ(days.size(), 1u) << c.date;
    EXPECT_EQ(moonsets(days[0]), c.moonsets) << c.site.zone << " " << c.date;
  }
}

TEST(ChangeoverNight, NextEventFindsTheRepeatedHoursMoonset) {
  const std::string text =
      cli_output({"--lat", kNewYork.latitude, "--lon", kNewYork.longitude, "--tz", kNewYork.zone,
                  "--date", "2027-11-06", "--next", "moonset"},
                 1);
  EXPECT_EQ(text, "status 0\n2027-11-07T00:51-04:00\n");
}

// "2027-11-07T00:51-04:00" as seconds from 1970-01-01T00:00Z.
std::int64_t instant_of(const std::string& time) {
  const CalendarDate date{std::atoi(time.substr(0, 4).c_str()),
                          std::atoi(time.substr(5, 2).c_str()),
                          std::atoi(time.substr(8, 2).c_str())};
  const std::int64_t clock = days_since_1970(date) * 86400 +
                             std::atoi(time.substr(11, 2).c_str()) * 3600 +
                             std::atoi(time.substr(14, 2).c_str()) * 60;
  if (time.size() < 22) return clock;  // "Z"
  const int sign = time[16] == '-' ? -1 : 1;
  const int offset = sign * (std::atoi(time.substr(17, 2).c_str()) * 3600 +
                             std::atoi(time.substr(20, 2).c_str()) * 60);
  return clock - offset;
}

struct Event {
  std::string kind;
  std::string time;
};

// The events the date's object holds (the Sun keeps one of each kind, the
// Moon up to two), twilight only when both its times are given.
std::vector<Event> events_of(const json& day) {
  std::vector<Event> events;
  auto add = [&](const char* kind, const json& event) {
    if (!event.is_null()) events.push_back({kind, event["time"].get<std::string>()});
  };
  add("sunrise", day["sun"]["rise"]);
  add("sunset", day["sun"]["set"]);
  add("moonrise", day["moon"]["rise"]);
  add("moonrise", day["moon"]["rise2"]);
  add("moonset", day["moon"]["set"]);
  add("moonset", day["moon"]["set2"]);
  add("dawn", day["twilight"]["begin"]);
  add("dusk", day["twilight"]["end"]);
  return events;
}

// Against the same years computed in UTC, whose dates have no changeover:
// on each changeover date of the zone, every event is of that local date,
// and every event the UTC dates find on that local date is there (to the
// minute the two hourly searches may differ by).
TEST(ChangeoverNight, NoEventLostOrShownOnAnotherDate) {
  for (const Site& site : {kNewYork, kSantiago, kLordHowe}) {
    const std::unique_ptr<TimeZone> zone = open_zone(site.zone).zone;
    ASSERT_TRUE(zone) << site.zone;
    int changeovers = 0, compared = 0;
    for (int year = 2000; year <= 2030; ++year) {
      const std::string from = std::to_string(year) + "-01-01",
                        to = std::to_string(year) + "-12-31";
      const std::vector<json> local = export_days(site, from, to, site.zone);
      const std::vector<json> utc = export_days(site, from, to, "UTC");
      ASSERT_EQ(local.size(), utc.size());
      for (std::size_t i = 1; i + 1 < local.size(); ++i) {
        const std::string offset = local[i]["site"]["offset"];
        if (local[i - 1]["site"]["offset"] == offset && local[i + 1]["site"]["offset"] == offset) {
          continue;
        }
        ++changeovers;
        const std::string date = local[i]["date"];
        const std::vector<Event> mine = events_of(local[i]);
        for (const Event& e : mine) {
          EXPECT_EQ(e.time.substr(0, 10), date) << site.zone << ": " << e.kind << " " << e.time;
        }
        const bool twilight_times = local[i]["twilight"]["state"] == "rises_and_sets";
        for (std::size_t k = i - 1; k <= i + 1; ++k) {
          for (const Event& found : events_of(utc[k])) {
            const std::int64_t at = instant_of(found.time);
            const CalendarDate any{2000, 1, 1};
            const ZoneOffset shown = zone->event_offset(at, any, zone->date_offset(any));
            const std::int32_t day = julian_day_at(at, std::int64_t{shown.minutes} * 60);
            if (iso_date_text(calendar_date_of(day)) != date) continue;
            const bool sun = found.kind == "sunrise" || found.kind == "sunset";
            const bool twilight = found.kind == "dawn" || found.kind == "dusk";
            if (twilight && !twilight_times) continue;
            bool present = false, same_kind = false;
            for (const Event& e : mine) {
              if (e.kind != found.kind) continue;
              same_kind = true;
              present = present || std::llabs(instant_of(e.time) - at) <= 60;
            }
            // The Sun's fields keep the last of each kind only.
            if (sun && same_kind && !present) continue;
            ++compared;
            EXPECT_TRUE(present) << site.zone << " " << date << ": " << found.kind << " at "
                                 << found.time << " (UTC) is missing";
          }
        }
      }
    }
    // Two dates around each change (Chile kept its summer time through 2015).
    EXPECT_GT(changeovers, 100) << site.zone;
    EXPECT_GT(compared, changeovers * 4) << site.zone;
  }
}

// --- the midnight between two searches -------------------------------------

using astro::CrossingKind;
using astro::EventStatus;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMidnight = 20000 * kDay;  // 2024-10-04T00:00Z
constexpr std::int32_t kJulianDay = kUnixEpochJulianDay + 20000;
const CivilSite kEquator{0, 0, 18};

struct MoonCrossing {
  CrossingKind kind;
  float time;  // hours after the date's midnight, half a minute added
};

// A date of 24 hours from `start` whose Moon search found the crossings
// given (the Sun and twilight none, and below all day).
CivilDay made_up_date(std::int32_t julian_day, std::int64_t start,
                      const std::vector<MoonCrossing>& moon, EventStatus moon_status,
                      std::int64_t end = 0) {
  CivilDay day;
  day.julian_day = julian_day;
  day.searched_from = start;
  day.bounds = {start, end != 0 ? end : start + kDay};
  for (astro::EventSearch* search : {&day.searched.sun.events, &day.searched.twilight.events}) {
    search->crossings.clear();
    search->status = EventStatus::kBelowAllDay;
  }
  day.searched.moon.events.crossings.clear();
  for (const MoonCrossing& c : moon) day.searched.moon.events.crossings.add({c.kind, c.time, 180});
  day.searched.moon.events.status = moon_status;
  return day;
}

// "set 23:59 rise 8:00": the Moon's crossings of a civil date as shown.
std::string moon_text(const ZonedDay& date) {
  std::string text;
  for (const astro::Crossing& c : date.result.moon.events.crossings.all()) {
    const std::int64_t seconds = shown_seconds(c.time);
    char item[32];
    std::snprintf(item, sizeof item, "%s%s %02d:%02d", text.empty() ? "" : " ",
                  c.kind == CrossingKind::kRising ? "rise" : "set",
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60));
    text += item;
  }
  return text;
}

TEST(CivilDateMidnight, EachCrossingOnTheDateItsMinuteShows) {
  constexpr float kHalf = 0.5f / 60;
  struct Case {
    const char* what;
    std::vector<MoonCrossing> before, date, after;  // the three dates' searches
    EventStatus after_status;
    const char* before_moon;  // the crossings each civil date keeps
    const char* date_moon;
    const char* after_moon;
  };
  const Case cases[] = {
      {"found at 23:59:40, shown 24:00: the next date's 00:00",
       {{CrossingKind::kRising, 3}},
       {{CrossingKind::kSetting, 10}, {CrossingKind::kRising, 23.9944f + kHalf}},
       {{CrossingKind::kSetting, 11}},
       EventStatus::kNoRising,
       "rise 03:00",
       "set 10:00",
       "rise 00:00 set 11:00"},
      {"found by both searches, seconds apart: written once, the later date's",
       {{CrossingKind::kRising, 3}},
       {{CrossingKind::kSetting, 10}, {CrossingKind::kRising, 23.9986f + kHalf}},
       {{CrossingKind::kRising, 0.0014f + kHalf}, {CrossingKind::kSetting, 11}},
       EventStatus::kBothFound,
       "rise 03:00",
       "set 10:00",
       "rise 00:00 set 11:00"},
      {"found by neither: placed at the later date's midnight",
       {{CrossingKind::kRising, 3}},
       {{CrossingKind::kSetting, 10}},
       {{CrossingKind::kSetting, 11}},
       EventStatus::kNoRising,
       "rise 03:00",
       "set 10:00",
       "rise 00:00 set 11:00"},
      {"the two searches agree: each keeps its own",
       {{CrossingKind::kRising, 3}},
       {{CrossingKind::kSetting, 10}, {CrossingKind::kRising, 23.5f}},
       {{CrossingKind::kSetting, 11}},
       EventStatus::kNoRising,
       "rise 03:00",
       "set 10:00 rise 23:30",
       "set 11:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CivilDay days[] = {
        made_up_date(kJulianDay - 1, kMidnight - kDay, c.before, EventStatus::kNoSetting),
        made_up_date(kJulianDay, kMidnight, c.date, EventStatus::kBothFound),
        made_up_date(kJulianDay + 1, kMidnight + kDay, c.after, c.after_status),
        made_up_date(kJulianDay + 2, kMidnight + 2 * kDay, {}, EventStatus::kBelowAllDay),
    };
    // The date before the first has nothing to give it.
    const CivilDay none =
        made_up_date(kJulianDay - 2, kMidnight - 2 * kDay, {}, EventStatus::kBelowAllDay);
    EXPECT_EQ(moon_text(civil_date(none, days[0], days[1], kEquator)), c.before_moon);
    EXPECT_EQ(moon_text(civil_date(days[0], days[1], days[2], kEquator)), c.date_moon);
    const ZonedDay after = civil_date(days[1], days[2], days[3], kEquator);
    EXPECT_EQ(moon_text(after), c.after_moon);
    // The later date's state is that of its civil crossings.
    EXPECT_EQ(after.result.moon.events.status,
              std::string(c.after_moon).find("rise") != std::string::npos ? EventStatus::kBothFound
                                                                          : EventStatus::kNoRising);
  }
}

// Where the next date does not begin at the date's end (the configuration
// file's zone the night its clock goes back), a crossing shown at 24:00
// stays with its own minute, 23:59.
TEST(CivilDateMidnight, WithoutADateAtItsEndACrossingKeepsItsOwnMinute) {
  const CivilDay before =
      made_up_date(kJulianDay - 1, kMidnight - kDay, {}, EventStatus::kBelowAllDay);
  const CivilDay date =
      made_up_date(kJulianDay, kMidnight, {{CrossingKind::kRising, 23.9944f + 0.5f / 60}},
                   EventStatus::kNoSetting);
  const CivilDay gap = made_up_date(kJulianDay + 1, kMidnight + kDay + 3600,
                                    {{CrossingKind::kSetting, 5}}, EventStatus::kNoRising);
  EXPECT_EQ(moon_text(civil_date(before, date, gap, kEquator)), "rise 23:59");
}

// A date the clocks skip has none of the crossings of the hours around it.
TEST(CivilDateMidnight, ASkippedDateHasNoCrossings) {
  const CivilDay before = made_up_date(kJulianDay - 1, kMidnight - kDay,
                                       {{CrossingKind::kRising, 3}}, EventStatus::kNoSetting);
  CivilDay skipped = made_up_date(kJulianDay, kMidnight, {{CrossingKind::kSetting, 10}},
                                  EventStatus::kNoRising, kMidnight);
  const CivilDay after = made_up_date(kJulianDay + 1, kMidnight, {{CrossingKind::kSetting, 10}},
                                      EventStatus::kNoRising);
  const ZonedDay civil = civil_date(before, skipped, after, kEquator);
  EXPECT_TRUE(civil.skipped);
  EXPECT_EQ(moon_text(civil), "");
}

}  // namespace
}  // namespace varnel
