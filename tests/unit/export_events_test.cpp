// Every crossing that happened is in every export, once, on the date its
// minute falls on: run through the program's command line for scripts
// (run_cli), with the dates and sites where a crossing was lost, thrown away
// or written twice; the dates a zone skips; --next against the exports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/cli_options.h"
#include "tests/unit/cli_output.h"

namespace varnel {
namespace {

using nlohmann::json;

using Site = TestSite;

// The exports of the dates from..to in another format than JSON.
std::string export_text(const Site& site, const std::string& from, const std::string& to,
                        const char* format) {
  return site_export(site, from, to, format, nullptr, 2);
}

// The same as JSON, from two workers.
std::vector<json> exported_days(const Site& site, const std::string& from, const std::string& to) {
  return export_days(site, from, to, nullptr, 2);
}

// "2027-11-07T00:51-04:00" (or with "+HH:MM:SS") as seconds from 1970-01-01T00:00Z.
std::int64_t instant_of(const std::string& time) {
  const CalendarDate date{std::atoi(time.substr(0, 4).c_str()),
                          std::atoi(time.substr(5, 2).c_str()),
                          std::atoi(time.substr(8, 2).c_str())};
  const std::int64_t clock = days_since_1970(date) * 86400 +
                             std::atoi(time.substr(11, 2).c_str()) * 3600 +
                             std::atoi(time.substr(14, 2).c_str()) * 60;
  const int sign = time[16] == '-' ? -1 : 1;
  int offset =
      std::atoi(time.substr(17, 2).c_str()) * 3600 + std::atoi(time.substr(20, 2).c_str()) * 60;
  if (time.size() > 23) offset += std::atoi(time.substr(23, 2).c_str());
  return clock - sign * offset;
}

// The list of an event name's kind in a date's object.
const json& list_of(const json& day, const std::string& event) {
  if (event == "sunrise") return day["sun"]["rises"];
  if (event == "sunset") return day["sun"]["sets"];
  if (event == "dawn" || event == "darkness-end") return day["twilight"]["begins"];
  if (event == "dusk" || event == "darkness-start") return day["twilight"]["ends"];
  if (event == "moonrise") return day["moon"]["rises"];
  return day["moon"]["sets"];
}

std::string times_of(const json& list) {
  std::string text;
  for (const json& event : list)
    text += (text.empty() ? "" : " ") + event["time"].get<std::string>();
  return text;
}

constexpr Site kNorth70{"70", "23.7", "+02:00"};
constexpr Site kSouth65{"-65", "-20", "+00:00"};
constexpr Site kLongyearbyen{"78.22", "15.65", "Arctic/Longyearbyen"};
constexpr Site kNearPole{"89.9", "0", "+00:00"};
constexpr Site kSouthPole{"-90", "0", "UTC"};
constexpr Site kRovaniemi{"66.56", "25.7", "Europe/Helsinki"};
constexpr Site kGreenwich{"51.48", "0", "+00:00"};
constexpr Site kLondon{"51.48", "0", "Europe/London"};
constexpr Site kTokyo{"35", "139.7", "+09:00"};
constexpr Site kNewYork{"40.71", "-74.01", "America/New_York"};
constexpr Site kApia{"-13.83", "-171.76", "Pacific/Apia"};
constexpr Site kKwajalein{"9.08", "167.34", "Pacific/Kwajalein"};

// Dates whose exports lacked a crossing that happened: one crossed and
// crossed back within a clock hour, two of a kind on one date, the one
// crossing of twilight on the first or last dark night of a season.
TEST(ExportEvents, EveryCrossingOfTheDateWithItsState) {
  struct Case {
    Site site;
    const char* date;
    const char* event;
    const char* times;  // every one of the kind, in time order
    const char* state;  // of the event's search
  };
  const Case cases[] = {
      {kNorth70, "2000-01-17", "sunrise", "2000-01-17T12:30+02:00", "rises_and_sets"},
      {kNorth70, "2000-01-17", "sunset", "2000-01-17T12:41+02:00", "rises_and_sets"},
      {kSouth65, "2026-03-03", "dusk", "2026-03-03T01:09+00:00", "rises_and_sets"},
      {kSouth65, "2026-03-03", "dawn", "2026-03-03T01:56+00:00", "rises_and_sets"},
      {kLongyearbyen, "2027-08-26", "sunset", "2027-08-26T00:02+02:00 2027-08-26T23:39+02:00",
       "rises_and_sets"},
      {kNearPole, "2027-03-18", "sunrise", "2027-03-18T11:35+00:00 2027-03-18T23:36+00:00",
       "rises_and_sets"},
      {kRovaniemi, "2027-03-30", "dawn", "2027-03-30T02:52+03:00", "no_set"},
      {kGreenwich, "2027-07-21", "dusk", "2027-07-21T23:44+00:00", "no_rise"},
      // Its end at 24:00 is the next date's 00:00.
      {kLondon, "2027-05-17", "dawn", "2027-05-17T01:58+01:00", "no_set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site.latitude) + " " + c.date + " " + c.event);
    const std::vector<json> days = exported_days(c.site, c.date, c.date);
    ASSERT_EQ(days.size(), 1u);
    const std::string event = c.event;
    const char* body = event.rfind("sun", 0) == 0 ? "sun" : "twilight";
    EXPECT_EQ(days[0][body]["state"], c.state);
    // The field keeps the screen's event: the last of the kind.
    const char* field = event == "sunrise"  ? "rise"
                        : event == "sunset" ? "set"
                        : event == "dawn"   ? "begin"
                                            : "end";
    const std::string times = c.times;
    const json& shown = days[0][body][field];
    ASSERT_TRUE(shown.is_object()) << shown;
    EXPECT_EQ(shown["time"], times.substr(times.rfind(' ') + 1));
    // The list holds every one.
    const json& list = list_of(days[0], c.event);
    EXPECT_EQ(times_of(list), times);
    if (!list.empty()) {
      EXPECT_EQ(shown, list.back());
    }
  }
  // The darkness the date had: from twilight's end at 23:44 to midnight.
  EXPECT_EQ(exported_days(kGreenwich, "2027-07-21", "2027-07-21")[0]["twilight"]["darkness_hours"],
            0.3);
}

// The same crossings in every format: CSV's columns after the ones there
// were, text's line, iCalendar's events.
TEST(ExportEvents, EveryFormatHasThem) {
  const std::string csv = export_text(kLongyearbyen, "2027-08-26", "2027-08-26", "csv");
  EXPECT_NE(csv.find(",moon_colongitude,sunrises,sunrise_azimuths,sunsets,sunset_azimuths,"
                     "twilight_begins,twilight_ends,moonrises,moonrise_azimuths,moonsets,"
                     "moonset_azimuths\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find(",2027-08-26T00:02+02:00 2027-08-26T23:39+02:00,345.9 340.3,"),
            std::string::npos)
      << csv;
  const std::string text = export_text(kLongyearbyen, "2027-08-26", "2027-08-26", "text");
  EXPECT_NE(text.find(", sunsets 00:02 (345.9) 23:39 (340.3)"), std::string::npos) << text;
  const std::string ics = export_text(kLongyearbyen, "2027-08-26", "2027-08-26", "ics");
  EXPECT_NE(ics.find("DTSTART:20270825T220200Z"), std::string::npos) << ics;
  EXPECT_NE(ics.find("DTSTART:20270826T213900Z"), std::string::npos) << ics;
  const std::string dawn = export_text(kRovaniemi, "2027-03-30", "2027-03-30", "ics");
  EXPECT_NE(dawn.find("DTSTART:20270329T235200Z"), std::string::npos) << dawn;
}

// A crossing in the last half minute of a date's search shows as the next
// date's 00:00 and is that date's; one that two dates' searches both found
// (the Moon's targets of two noons differ a little) is written once, and one
// that each put on the other's side of midnight is not lost.
TEST(ExportEvents, AMidnightCrossingIsOnOneDateOnly) {
  struct Case {
    Site site;
    const char* before;  // the date before midnight; the event is the next date's
    const char* kind;    // "rise" or "set" of the Moon
    const char* time;
  };
  const Case cases[] = {
      // Found at 23:59:3x: written as 2026-04-23T00:00 in 04-22's record.
      {kTokyo, "2026-04-22", "set", "2026-04-23T00:00+09:00"},
      // Found by both dates' searches.
      {{"35", "139.7", "Asia/Tokyo"}, "2021-09-01", "rise", "2021-09-02T00:00+09:00"},
      {kLondon, "1892-03-03", "set", "1892-03-04T00:00+00:00"},
      // Found by neither.
      {kLondon, "1950-03-08", "rise", "1950-03-09T00:00+00:00"},
      {kNewYork, "2009-01-03", "set", "2009-01-04T00:00-05:00"},
  };
  // The Moon's events of the kind in a date's fields ("rise", "rise2").
  const auto fields = [](const json& day, const std::string& kind) {
    std::string text;
    for (const std::string& key : {kind, kind + "2"}) {
      if (!day["moon"][key].is_null()) text += day["moon"][key]["time"].get<std::string>() + " ";
    }
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site.zone) + " " + c.before + " " + c.kind);
    const std::vector<json> both =
        exported_days(c.site, c.before, std::string(c.time).substr(0, 10));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(fields(both[0], c.kind).find(c.time), std::string::npos) << fields(both[0], c.kind);
    EXPECT_EQ(fields(both[1], c.kind).find(c.time), 0u) << fields(both[1], c.kind);
    const std::string later = times_of(both[1]["moon"][std::string(c.kind) + "s"]);
    EXPECT_EQ(later.find(c.time), 0u) << later;
    EXPECT_EQ(times_of(both[0]["moon"][std::string(c.kind) + "s"]).find(c.time), std::string::npos);
    // The same from a range that starts on either date, or a single date.
    EXPECT_EQ(exported_days(c.site, c.before, c.before)[0], both[0]);
  }
}

// A date the clocks skip has no hours: no events and a state of its own;
// the dates beside it keep their own events.
TEST(ExportEvents, ASkippedDateHasNoEvents) {
  struct Case {
    Site site;
    const char* from;  // the date before the skipped one
    const char* to;    // the date after it
  };
  const Case cases[] = {{kApia, "2011-12-29", "2011-12-31"},
                        {kKwajalein, "1993-08-20", "1993-08-22"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site.zone);
    const std::vector<json> days = exported_days(c.site, c.from, c.to);
    ASSERT_EQ(days.size(), 3u);
    for (const char* body : {"sun", "twilight", "moon"}) {
      EXPECT_EQ(days[1][body]["state"], "skipped_date") << body;
      EXPECT_NE(days[0][body]["state"], "skipped_date") << body;
    }
    for (const char* event : {"sunrise", "sunset", "dawn", "dusk", "moonrise", "moonset"}) {
      EXPECT_TRUE(list_of(days[1], event).empty()) << event;
    }
    EXPECT_TRUE(days[1]["sun"]["rise"].is_null());
    // The real date before has its own sunrise and sunset, at its own offset.
    for (const char* event : {"sunrise", "sunset"}) {
      ASSERT_EQ(list_of(days[0], event).size(), 1u) << event;
      EXPECT_EQ(list_of(days[0], event)[0]["time"].get<std::string>().substr(0, 10), c.from);
      EXPECT_EQ(list_of(days[0], event)[0]["offset"], days[0]["site"]["offset"]);
      EXPECT_EQ(list_of(days[2], event).size(), 1u) << event;
    }
  }
}

// Darkness begins at every dusk and ends at every dawn, also where it lasts
// for months (the poles) and where the dark night that follows is the first
// of the season, whatever the next date holds.
TEST(ExportEvents, DarknessStartsAtDuskAndEndsAtDawn) {
  struct Case {
    Site site;
    const char* from;
  };
  const Case cases[] = {{kNearPole, "2027-02-01"},
                        {kSouthPole, "2027-02-01"},
                        {{"80", "20", "+01:00"}, "2027-07-20"},
                        {{"85", "20", "+01:00"}, "2027-08-01"},
                        {{"-85", "0", "UTC"}, "2027-02-01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site.latitude) + " " + c.from);
    const auto next = [&c](const char* event) {
      return cli_output({"--lat", c.site.latitude, "--lon", c.site.longitude, "--tz", c.site.zone,
                         "--date", c.from, "--next", event},
                        1);
    };
    const std::string dusk = next("dusk");
    ASSERT_EQ(dusk.rfind("status 0\n", 0), 0u) << dusk;
    EXPECT_EQ(next("darkness-start"), dusk);
    const std::string dawn = next("dawn");
    ASSERT_EQ(dawn.rfind("status 0\n", 0), 0u) << dawn;
    EXPECT_EQ(next("darkness-end"), dawn);
  }
}

// --next against the exports: its answer from the start of a date is the
// first event of the kind that the exports of that date and the dates after
// it hold; none when they hold none for 366 days. Darkness starts at every
// dusk and ends at every dawn, also where it lasts for months.
TEST(ExportEvents, NextEventIsTheExportsFirst) {
  const Site sites[] = {kNorth70,  kSouth65,   kLongyearbyen,
                        kNearPole, kSouthPole, kRovaniemi,
                        kLondon,   kTokyo,     {"80", "20", "+01:00"}};
  const char* starts[] = {"2027-01-10", "2027-03-17", "2027-05-17", "2027-07-20", "2027-10-12"};
  const char* events[] = {"sunrise",  "sunset",  "dawn",           "dusk",
                          "moonrise", "moonset", "darkness-start", "darkness-end"};
  int compared = 0;
  for (const Site& site : sites) {
    // Every date from the first start to a year after the last.
    const std::vector<json> days = exported_days(site, starts[0], "2028-10-12");
    for (const char* start : starts) {
      std::size_t first = 0;
      while (first < days.size() && days[first]["date"] != start) ++first;
      ASSERT_LT(first, days.size());
      for (const char* event : events) {
        SCOPED_TRACE(std::string(site.latitude) + " " + site.zone + " " + start + " " + event);
        std::optional<std::int64_t> want;
        for (std::size_t i = first; i < days.size() && i <= first + 366 && !want; ++i) {
          const json& list = list_of(days[i], event);
          if (!list.empty()) want = instant_of(list[0]["time"]);
        }
        const std::string answer = cli_output({"--lat", site.latitude, "--lon", site.longitude,
                                               "--tz", site.zone, "--date", start, "--next", event},
                                              1);
        if (!want) {
          EXPECT_EQ(answer, "status 65\n");
          continue;
        }
        ASSERT_EQ(answer.rfind("status 0\n", 0), 0u) << answer;
        EXPECT_EQ(instant_of(answer.substr(9)), *want) << answer;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 300);
}

// Through every date of decades at sites of every kind: each event's time
// is on its own record's date, and the crossings of each body alternate
// from date to date (a rise, a set, a rise ...) with the states of the dates
// between them, so none is lost or written twice.
TEST(ExportEvents, CrossingsAlternateFromDateToDate) {
  const Site sites[] = {kLondon,
                        kNewYork,
                        kLongyearbyen,
                        kNearPole,
                        kSouth65,
                        kApia,
                        {"-33.45", "-70.67", "America/Santiago"}};
  struct Body {
    const char* name;
    const char* up_list;
    const char* down_list;
    const char* up_state;    // of a date without crossings, the body above
    const char* down_state;  // below
  };
  const Body bodies[] = {{"sun", "rises", "sets", "always_up", "always_down"},
                         {"twilight", "begins", "ends", "never_dark", "always_dark"},
                         {"moon", "rises", "sets", "always_up", "always_down"}};
  for (const Site& site : sites) {
    SCOPED_TRACE(site.zone);
    const std::vector<json> days = exported_days(site, "1990-01-01", "2029-12-31");
    for (const Body& body : bodies) {
      std::optional<bool> above;  // after the last crossing seen
      int failures = 0;
      for (const json& day : days) {
        const json& b = day[body.name];
        if (b["state"] == "skipped_date") continue;
        std::vector<std::pair<std::int64_t, bool>> crossings;
        for (const json& e : b[body.up_list]) crossings.emplace_back(instant_of(e["time"]), true);
        for (const json& e : b[body.down_list])
          crossings.emplace_back(instant_of(e["time"]), false);
        std::sort(crossings.begin(), crossings.end());
        for (const auto& crossing : crossings) {
          const bool up = crossing.second;
          if (above) {
            EXPECT_NE(*above, up) << day["date"] << " " << body.name;
          }
          failures += above && *above == up;
          above = up;
        }
        for (const char* list : {body.up_list, body.down_list}) {
          for (const json& e : b[list]) {
            EXPECT_EQ(e["time"].get<std::string>().substr(0, 10), day["date"]) << body.name;
          }
        }
        if (crossings.empty() && above) {
          EXPECT_EQ(b["state"], *above ? body.up_state : body.down_state)
              << day["date"] << " " << body.name;
        }
        if (failures > 3) break;
      }
    }
  }
}

}  // namespace
}  // namespace varnel
