// The export formatters: the record's values as the screen shows them, the
// quoting and line ends of CSV, the folding and escaping of iCalendar, and
// the nulls of events that do not happen.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "present/export_csv.h"
#include "present/export_ics.h"
#include "present/export_json.h"
#include "present/export_record.h"
#include "present/export_text.h"

namespace varnel {
namespace {

using astro::CrossingKind;
using astro::EventStatus;

astro::DayResult sample_day() {
  astro::DayResult day;
  day.julian_day = 2451545;
  day.sun.right_ascension = 281.6;  // 18.7733 h: 18:46
  day.sun.declination = -23.0149;
  day.sun.equation_of_time = -3.31f;
  day.sun.events.crossings.add({CrossingKind::kRising, 7.7083f, 117.54f});
  day.sun.events.crossings.add({CrossingKind::kSetting, 17.6583f, 242.56f});
  day.twilight.events.crossings.add({CrossingKind::kRising, 6.2250f, 0});
  day.twilight.events.crossings.add({CrossingKind::kSetting, 19.1417f, 0});
  day.twilight.darkness = 11.083f;
  day.moon.events.crossings.add({CrossingKind::kRising, 0.79f, 42.94f});
  day.moon.events.crossings.add({CrossingKind::kSetting, 21.6f, 346.06f});
  day.moon.events.crossings.add({CrossingKind::kRising, 23.2667f, 8.84f});
  day.moon.right_ascension = 38.8;
  day.moon.declination = 20.084;
  day.moon.phase = 347.3;
  day.moon.age = 28.49f;
  day.moon.colongitude = 257.9;
  return day;
}

TEST(ExportRecord, ValuesAsTheScreenShowsThem) {
  const ExportRecord r = export_record(sample_day());
  ASSERT_TRUE(r.sunrise && r.sunset);
  EXPECT_EQ(r.sunrise->shown_minutes, 7 * 60 + 42);
  EXPECT_EQ(r.sunrise->azimuth, "117.5");
  EXPECT_EQ(r.sunset->azimuth, "242.6");
  EXPECT_EQ(r.sun_ra, "18:46");
  EXPECT_EQ(r.sun_dec, "-23.01");
  EXPECT_EQ(r.equation_of_time, "-3m 18s");
  EXPECT_EQ(r.twilight_begin->shown_minutes, 6 * 60 + 13);
  EXPECT_EQ(r.darkness, "11.1");
  EXPECT_EQ(r.moonrise[0]->shown_minutes, 47);
  EXPECT_EQ(r.moonrise[1]->shown_minutes, 23 * 60 + 16);
  EXPECT_EQ(r.moonrise[1]->azimuth, "8.8");
  EXPECT_FALSE(r.moonset[1]);
  EXPECT_EQ(r.moon_ra, "2:35");
  EXPECT_EQ(r.moon_dec, "20.08");
  EXPECT_EQ(r.moon_age, "28.5");
  EXPECT_EQ(r.moon_phase, "Waning Crescent");
  EXPECT_EQ(r.colongitude, "257");  // the fraction dropped, not rounded
  EXPECT_EQ(r.sun_state, "rises_and_sets");
}

TEST(ExportRecord, TimesAreCutToTheMinuteNotRounded) {
  astro::DayResult day;
  day.sun.events.crossings.add({CrossingKind::kRising, 7.99999f, 90});
  day.sun.events.crossings.add({CrossingKind::kSetting, 24.005f, 270});
  day.sun.right_ascension = 15 * 5.999;
  const ExportRecord r = export_record(day);
  EXPECT_EQ(r.sunrise->shown_minutes, 7 * 60 + 59);
  EXPECT_EQ(r.sunset->shown_minutes, 24 * 60);  // the screen's 24:00
  EXPECT_EQ(r.sun_ra, "5:59");
}

TEST(ExportRecord, ATinyColongitudeIsZero) {
  astro::DayResult day;
  day.moon.colongitude = 0.0005138287538102304;  // a text too long for the picture
  EXPECT_EQ(export_record(day).colongitude, "0");
  day.moon.colongitude = 359.99;
  EXPECT_EQ(export_record(day).colongitude, "359");
}

TEST(ExportRecord, StatesAndMissingEvents) {
  astro::DayResult day;
  day.sun.events.status = EventStatus::kAboveAllDay;
  day.twilight.events.status = EventStatus::kAboveAllDay;
  day.moon.events.status = EventStatus::kNoRising;
  day.moon.events.crossings.add({CrossingKind::kSetting, 5.5f, 300});
  // Where the screen's twilight notice covers both times, the one that
  // happened is still exported.
  day.twilight.events.status = EventStatus::kNoSetting;
  day.twilight.events.crossings.add({CrossingKind::kRising, 3.0f, 0});
  const ExportRecord r = export_record(day);
  EXPECT_EQ(r.sun_state, "always_up");
  EXPECT_FALSE(r.sunrise);
  EXPECT_FALSE(r.sunset);
  EXPECT_TRUE(r.sunrises.empty());
  EXPECT_EQ(r.twilight_state, "no_set");
  ASSERT_TRUE(r.twilight_begin);
  EXPECT_EQ(r.twilight_begin->shown_minutes, 3 * 60);
  EXPECT_FALSE(r.twilight_end);
  EXPECT_EQ(r.moon_state, "no_rise");
  EXPECT_FALSE(r.moonrise[0]);
  EXPECT_TRUE(r.moonset[0]);
  EXPECT_EQ(r.moon_age, "0.0");  // a phase below 1.3 degrees
  EXPECT_EQ(twilight_state_name(EventStatus::kBelowAllDay), "always_dark");
  EXPECT_EQ(twilight_state_name(EventStatus::kAboveAllDay), "never_dark");
  EXPECT_EQ(event_state_name(EventStatus::kBelowAllDay), "always_down");
}

TEST(ExportRecord, EveryCrossingInTheListsTheScreensInTheFields) {
  astro::DayResult day = sample_day();
  // Two sunsets around a sunrise, as near the pole.
  day.sun.events.crossings.clear();
  day.sun.events.crossings.add({CrossingKind::kSetting, 0.0425f, 345.9f});
  day.sun.events.crossings.add({CrossingKind::kRising, 1.99f, 14.6f});
  day.sun.events.crossings.add({CrossingKind::kSetting, 23.66f, 340.3f});
  const ExportRecord r = export_record(day);
  ASSERT_EQ(r.sunsets.size(), 2u);
  EXPECT_EQ(r.sunsets[0].shown_minutes, 2);
  EXPECT_EQ(r.sunsets[0].azimuth, "345.9");
  EXPECT_EQ(r.sunsets[1].shown_minutes, 23 * 60 + 39);
  EXPECT_EQ(r.sunset->shown_minutes, 23 * 60 + 39);  // the screen's: the last
  ASSERT_EQ(r.sunrises.size(), 1u);
  EXPECT_EQ(r.sunrises[0].shown_minutes, r.sunrise->shown_minutes);
  // The Moon's two rises in the fields and the list alike.
  ASSERT_EQ(r.moonrises.size(), 2u);
  EXPECT_EQ(r.moonrises[1].shown_minutes, r.moonrise[1]->shown_minutes);
  EXPECT_TRUE(r.twilight_ends[0].azimuth.empty());
  // A date the zone skips: no event, every state says so.
  const ExportRecord skipped = export_record(astro::DayResult{}, true);
  for (const std::string_view state :
       {skipped.sun_state, skipped.twilight_state, skipped.moon_state}) {
    EXPECT_EQ(state, "skipped_date");
  }
  EXPECT_FALSE(skipped.sunrise || skipped.moonset[0] || skipped.twilight_end);
}

ExportSite sample_site() {
  ExportSite site;
  site.latitude = 40.71;
  site.longitude = -74.01;
  site.latitude_text = "40.71";
  site.longitude_text = "-74.01";
  site.zone_name = "America/New_York";
  return site;
}

ExportRecord dated_record() {
  ExportRecord r = export_record(sample_day());
  r.date = "2000-01-01";
  r.weekday = "Saturday";
  r.zone_offset = "-05:00";
  r.zone_abbreviation = "EST";
  for (ExportEvent* e : list_events(r)) {
    char text[32];
    std::snprintf(text, sizeof text, "2000-01-01T%02d:%02d-05:00", e->shown_minutes / 60,
                  e->shown_minutes % 60);
    e->time = text;
    e->offset = "-05:00";
    e->abbreviation = "EST";
    e->utc_seconds = 946684800 + (e->shown_minutes + 300) * 60;
  }
  fill_screen_fields(r);
  return r;
}

// dated_record with two sunsets around its sunrise (a date near the pole).
ExportRecord two_sunsets_record() {
  ExportRecord r = dated_record();
  ExportEvent early = *r.sunset;
  early.time = "2000-01-01T00:02-05:00";
  early.azimuth = "345.9";
  early.utc_seconds = 946684800 + (2 + 300) * 60;
  r.sunsets.insert(r.sunsets.begin(), early);
  fill_screen_fields(r);
  return r;
}

TEST(ExportJson, OneObjectPerLineWithNulls) {
  JsonExport json;
  const std::string line = json.day(sample_site(), dated_record());
  ASSERT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  const nlohmann::json day = nlohmann::json::parse(line);
  EXPECT_EQ(day["sun"]["rise"]["time"], "2000-01-01T07:42-05:00");
  EXPECT_EQ(day["sun"]["rise"]["azimuth"].get<double>(), 117.5);
  EXPECT_TRUE(day["moon"]["set2"].is_null());
  EXPECT_FALSE(day["twilight"]["begin"].contains("azimuth"));
  EXPECT_EQ(day["moon"]["colongitude"], 257);
  EXPECT_EQ(day["site"]["abbreviation"], "EST");
  // The digits of the screen's texts, never more: 242.6, not 242.60000000000002.
  EXPECT_NE(line.find("\"azimuth\":242.6}"), std::string::npos) << line;
  // Every event of each kind in an array, after the fields that were there before.
  EXPECT_EQ(day["moon"]["rises"].size(), 2u);
  EXPECT_EQ(day["moon"]["rises"][1]["time"], "2000-01-01T23:16-05:00");
  EXPECT_EQ(day["moon"]["sets"][0]["azimuth"].get<double>(), 346.1);
  EXPECT_EQ(day["twilight"]["ends"][0]["time"], "2000-01-01T19:08-05:00");
  EXPECT_FALSE(day["twilight"]["ends"][0].contains("azimuth"));
  const nlohmann::json polar = nlohmann::json::parse(json.day(sample_site(), two_sunsets_record()));
  EXPECT_EQ(polar["sun"]["set"]["time"], "2000-01-01T17:39-05:00");
  ASSERT_EQ(polar["sun"]["sets"].size(), 2u);
  EXPECT_EQ(polar["sun"]["sets"][0]["time"], "2000-01-01T00:02-05:00");
  EXPECT_EQ(polar["sun"]["sets"][0]["azimuth"].get<double>(), 345.9);
  EXPECT_EQ(polar["sun"]["rises"].size(), 1u);
  // A kind with no event has an empty array, beside its null field.
  ExportRecord none = dated_record();
  none.moonsets.clear();
  fill_screen_fields(none);
  const nlohmann::json no_set = nlohmann::json::parse(json.day(sample_site(), none));
  EXPECT_TRUE(no_set["moon"]["set"].is_null());
  EXPECT_TRUE(no_set["moon"]["sets"].is_array() && no_set["moon"]["sets"].empty());
}

TEST(ExportCsv, HeaderThenRowsWithQuotingAndCrLf) {
  CsvExport csv;
  ExportSite site = sample_site();
  site.zone_name = "Zone, \"quoted\"";
  const std::string header = csv.begin(site);
  EXPECT_EQ(header.rfind("date,weekday,julian_day,", 0), 0u);
  EXPECT_EQ(header.substr(header.size() - 2), "\r\n");
  const std::string row = csv.day(site, dated_record());
  EXPECT_NE(row.find(",\"Zone, \"\"quoted\"\"\","), std::string::npos) << row;
  EXPECT_NE(row.find(",2000-01-01T23:16-05:00,8.8,2000-01-01T21:36-05:00,346.1,,,"),
            std::string::npos)
      << row;
  // As many fields as the header names (no field of this row holds a comma but the zone).
  std::size_t commas = 0;
  for (char c : row) commas += c == ',';
  EXPECT_EQ(commas, csv_columns().size() - 1 + 1);
  // Every event of each kind at the end of the row, blank-separated, after
  // the columns that were there before.
  EXPECT_EQ(header.find("moon_colongitude,sunrises,sunrise_azimuths,sunsets,"),
            header.find("moon_colongitude"));
  const std::string polar = csv.day(sample_site(), two_sunsets_record());
  EXPECT_NE(polar.find(",2000-01-01T00:02-05:00 2000-01-01T17:39-05:00,345.9 242.6,"),
            std::string::npos)
      << polar;
  EXPECT_NE(polar.find(",2000-01-01T00:47-05:00 2000-01-01T23:16-05:00,42.9 8.8,"),
            std::string::npos)
      << polar;
}

TEST(ExportText, HeaderNamesSiteZoneAndAngle) {
  TextExport text;
  const std::string header = text.begin(sample_site());
  EXPECT_EQ(
      header.rfind("Site: 40.71 N, 74.01 W   Zone: America/New_York   Twilight: 18 degrees", 0),
      0u);
  const std::string line = text.day(sample_site(), dated_record());
  EXPECT_EQ(line.rfind("2000-01-01 Sat 2451545 -05:00 EST 07:42   117.5", 0), 0u) << line;
  EXPECT_NE(line.find("second moonrise 23:16 azimuth 8.8"), std::string::npos) << line;
  EXPECT_EQ(line.find('\r'), std::string::npos);
  // Events beyond those the cells show are listed after the states.
  EXPECT_EQ(line.find("sunsets"), std::string::npos) << line;
  const std::string polar = text.day(sample_site(), two_sunsets_record());
  EXPECT_NE(polar.find(", sunsets 00:02 (345.9) 17:39 (242.6)\n"), std::string::npos) << polar;
}

TEST(ExportText, AnEventOfAnotherOffsetNeverRunsIntoItsAzimuth) {
  // On a changeover night an event carries its own abbreviation, which may
  // fill or overflow the time column.
  for (const std::string abbreviation : {"EST", "AEDT", "+0545"}) {
    ExportRecord r = dated_record();
    r.moonset[0]->offset = "-04:00";
    r.moonset[0]->abbreviation = abbreviation;
    const std::string line = TextExport().day(sample_site(), r);
    EXPECT_NE(line.find("21:36 " + abbreviation + " "), std::string::npos) << line;
    EXPECT_NE(line.find(" 346.1"), std::string::npos) << line;
  }
}

TEST(ExportIcs, FoldsAt75OctetsAndEscapes) {
  const std::string folded = ics_folded("DESCRIPTION:" + std::string(100, 'a'));
  EXPECT_EQ(folded,
            "DESCRIPTION:" + std::string(63, 'a') + "\r\n " + std::string(37, 'a') + "\r\n");
  // A two-octet character is never split across lines.
  const std::string degrees = ics_folded(std::string(74, 'x') + "\u00b0");
  EXPECT_EQ(degrees, std::string(74, 'x') + "\r\n \u00b0\r\n");
  EXPECT_EQ(ics_escaped("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
}

// The physical lines of a folded content line.
std::vector<std::string> physical_lines(const std::string& folded) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = folded.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(folded.substr(at, end - at));
  }
  EXPECT_EQ(at, folded.size()) << "the text ends in CR LF";
  return lines;
}

bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Octets of the character that starts at `at` (a lead byte and the
// continuation bytes after it).
std::size_t character_length(const std::string& text, std::size_t at) {
  std::size_t length = 1;
  while (at + length < text.size() && continues(text[at + length])) ++length;
  return length;
}

TEST(ExportIcs, FoldingIsGreedyAndKeepsCharactersWhole) {
  // Lines of ASCII, two-, three- and four-octet characters at every position
  // around the first and second folds, and malformed runs of continuation
  // bytes longer than a line.
  std::vector<std::string> lines;
  for (std::size_t n = 0; n <= 230; ++n) lines.emplace_back(n, 'a');
  for (const std::string character : {"\u00b0", "\u20ac", "\U0001F319"}) {
    for (std::size_t prefix = 60; prefix <= 160; ++prefix) {
      lines.push_back(std::string(prefix, 'x') + character + "yz" + character);
      std::string repeated;
      for (std::size_t i = 0; i < prefix / 2; ++i) repeated += character;
      lines.push_back(repeated);
    }
  }
  lines.push_back("\x80\x80\x80" + std::string(100, '\xbf') + "tail");
  lines.push_back(std::string(10, 'a') + "\xc2" + std::string(90, '\x80') + "b");
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::vector<std::string> physical = physical_lines(ics_folded(line));
    ASSERT_FALSE(physical.empty());
    // Unfolded, the line is back as it was.
    std::string unfolded = physical[0];
    for (std::size_t i = 1; i < physical.size(); ++i) {
      ASSERT_EQ(physical[i].rfind(' ', 0), 0u);
      unfolded += physical[i].substr(1);
    }
    ASSERT_EQ(unfolded, line);
    // Each physical line holds whole characters and takes every character
    // that fits in 75 octets; only a character longer than a line overruns.
    std::size_t at = physical[0].size();  // where the next physical line starts in line
    for (std::size_t i = 0; i + 1 < physical.size(); ++i) {
      const std::string& current = physical[i];
      const std::size_t next = character_length(line, at);
      EXPECT_GT(current.size() + next, 75u) << "line " << i << " could take one more";
      const std::size_t content = current.size() - (i > 0 ? 1 : 0);
      if (current.size() > 75) {
        EXPECT_EQ(content, character_length(line, at - content)) << "line " << i;
      }
      at += physical[i + 1].size() - 1;
    }
    EXPECT_LE(physical.back().size(), 75u + character_length(line, line.size() - 1));
  }
}

TEST(ExportJson, StringsEscapedAndReadBack) {
  for (const std::string& zone : std::vector<std::string>{
           "plain", "quote \" inside", "back\\slash", "\"\"", "tab\there",
           std::string("nul\0and\x1f", 8), "line\nend\r", "\u00b0 and \U0001F319", "\\\""}) {
    ExportSite site = sample_site();
    site.zone_name = zone;
    const std::string line = JsonExport().day(site, dated_record());
    EXPECT_EQ(nlohmann::json::parse(line)["site"]["zone"].get<std::string>(), zone) << line;
    for (const char c : line.substr(0, line.size() - 1)) {
      EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a control byte left unescaped: " << line;
    }
  }
}

TEST(ExportCsv, QuotedFieldsOfEveryKind) {
  const struct {
    std::string zone, field;
  } cases[] = {
      {"plain", ",plain,"},
      {"a,b", R"(,"a,b",)"},
      {R"(")", R"(,"""",)"},
      {R"(""x")", R"(,"""""x""",)"},
      {"line\r\nend", ",\"line\r\nend\","},
      {"end\n", ",\"end\n\","},
      {"", ",,"},
  };
  for (const auto& c : cases) {
    ExportSite site = sample_site();
    site.zone_name = c.zone;
    const std::string row = CsvExport().day(site, dated_record());
    EXPECT_NE(row.find("-74.01" + c.field + "-05:00,"), std::string::npos) << row;
    EXPECT_EQ(row.substr(row.size() - 2), "\r\n");
  }
}

TEST(ExportIcs, OneEventPerTimeWithStableUids) {
  IcsExport ics("20260101T000000Z");
  const std::string text =
      ics.begin(sample_site()) + ics.day(sample_site(), dated_record()) + ics.end();
  std::size_t events = 0;
  for (std::size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
       at = text.find("BEGIN:VEVENT", at + 1)) {
    ++events;
  }
  EXPECT_EQ(events, 7u);
  EXPECT_NE(text.find("UID:20000101-sunrise-40.71_-74.01@varnel\r\n"), std::string::npos);
  EXPECT_NE(text.find("UID:20000101-moonrise2-40.71_-74.01@varnel\r\n"), std::string::npos);
  EXPECT_NE(text.find("UID:20000101-twilight18-begin-40.71_-74.01@varnel\r\n"), std::string::npos);
  EXPECT_NE(text.find("DTSTART:20000101T124200Z\r\nDURATION:PT0S\r\n"), std::string::npos);
  EXPECT_EQ(text.rfind("END:VCALENDAR\r\n"), text.size() - 15);
  // Every event an instant, at the site as a person reads it.
  auto count = [&text](std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("\r\nDURATION:PT0S\r\n"), 7u);
  EXPECT_EQ(count("\r\nLOCATION:40.7100\u00b0 N\\, 74.0100\u00b0 W\r\n"), 7u);
  EXPECT_NE(
      text.find("\r\nX-WR-CALNAME:VARNEL sky events\\, 40.7100\u00b0 N\\, 74.0100\u00b0 W\r\n"
                "NAME:VARNEL sky events\\, 40.7100\u00b0 N\\, 74.0100\u00b0 W\r\nBEGIN:VEVENT"),
      std::string::npos)
      << text;
  // An event more of a kind: its own UID, named by its UTC minute; the one
  // the field holds keeps the UID it had.
  const std::string polar = ics.day(sample_site(), two_sunsets_record());
  EXPECT_NE(polar.find("UID:20000101-sunset-0502-40.71_-74.01@varnel\r\n"), std::string::npos)
      << polar;
  EXPECT_NE(polar.find("UID:20000101-sunset-40.71_-74.01@varnel\r\nDTSTAMP:20260101T000000Z\r\n"
                       "DTSTART:20000101T223900Z"),
            std::string::npos)
      << polar;
  EXPECT_NE(polar.find("DTSTART:20000101T050200Z"), std::string::npos);
}

TEST(ExportIcs, OnlyTheChosenEvents) {
  IcsEvents chosen{false, false, false, false, false, false};
  chosen.sunset = true;
  chosen.moonrise = true;  // both moonrises of the date
  const std::string text = IcsExport("20260101T000000Z", chosen).day(sample_site(), dated_record());
  std::vector<std::string> uids;
  for (std::size_t at = text.find("UID:"); at != std::string::npos;
       at = text.find("UID:", at + 1)) {
    uids.push_back(text.substr(at + 4, text.find('\r', at) - at - 4));
  }
  EXPECT_EQ(uids, (std::vector<std::string>{"20000101-sunset-40.71_-74.01@varnel",
                                            "20000101-moonrise-40.71_-74.01@varnel",
                                            "20000101-moonrise2-40.71_-74.01@varnel"}));
}

TEST(ExportIcs, ADateWithoutTheChosenEventsIsOneAllDayEvent) {
  // A polar day: the Sun up, twilight all night, the Moon down all day.
  astro::DayResult day;
  day.julian_day = 2462137;  // 2028-12-31: the all-day event ends in the next year
  day.sun.events.status = EventStatus::kAboveAllDay;
  day.twilight.events.status = EventStatus::kAboveAllDay;
  day.moon.events.status = EventStatus::kBelowAllDay;
  ExportRecord r = export_record(day);
  r.date = "2028-12-31";
  r.weekday = "Sunday";
  const struct {
    IcsEvents chosen;
    std::string uid, summary;
  } cases[] = {
      {{},
       "20281231-sun-twilight18-moon-state-40.71_-74.01@varnel",
       "Sun up all day (polar day)\\; Never dark (the Sun never 18\u00b0 below the horizon)\\; "
       "Moon down all day"},
      {{true, false, false, false, false, false},
       "20281231-sun-state-40.71_-74.01@varnel",
       "Sun up all day (polar day)"},
  };
  for (const auto& c : cases) {
    const std::string text = IcsExport("20260101T000000Z", c.chosen).day(sample_site(), r);
    EXPECT_EQ(text.rfind("BEGIN:VEVENT\r\nUID:" + c.uid +
                             "\r\nDTSTAMP:20260101T000000Z\r\n"
                             "DTSTART;VALUE=DATE:20281231\r\nDTEND;VALUE=DATE:20290101\r\n",
                         0),
              0u)
        << text;
    const std::string unfolded = [&] {
      std::string all = text;
      for (std::size_t at; (at = all.find("\r\n ")) != std::string::npos;) all.erase(at, 3);
      return all;
    }();
    EXPECT_NE(unfolded.find("\r\nSUMMARY:" + c.summary + "\r\n"), std::string::npos) << unfolded;
    EXPECT_EQ(text.find("DURATION"), std::string::npos);
    EXPECT_EQ(text.find("BEGIN:VEVENT", 1), std::string::npos) << "one event";
  }
}

TEST(ExportIcs, ASkippedDateIsOneAllDayEventSayingSo) {
  // A date the zone's clocks skip has no events; its all-day event says why
  // rather than naming states that no hour of the date had.
  astro::DayResult day;
  day.julian_day = 2455926;  // 2011-12-30
  ExportRecord r = export_record(day, true);
  r.date = "2011-12-30";
  r.weekday = "Friday";
  const std::string text = IcsExport("20260101T000000Z").day(sample_site(), r);
  EXPECT_NE(text.find("\r\nDTSTART;VALUE=DATE:20111230\r\nDTEND;VALUE=DATE:20111231\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\nSUMMARY:Date skipped by the zone's clocks\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("rises and sets"), std::string::npos) << text;
  EXPECT_EQ(text.find("BEGIN:VEVENT", 1), std::string::npos) << "one event";
}

TEST(ExportSiteText, RoundedToFourDecimals) {
  const struct {
    double degrees;
    const char* number;
  } numbers[] = {{40.712777777777774, "40.7128"},
                 {-74.00611111111111, "-74.0061"},
                 {40.7128, "40.7128"},
                 {-0.0015, "-0.0015"},
                 {159.0821, "159.0821"},
                 {-0.00004, "0"},
                 {0.00005, "0.0001"},
                 {-0.00005, "-0.0001"},
                 {180, "180"},
                 {-89.99996, "-90"}};
  for (const auto& n : numbers) EXPECT_EQ(export_site_number(n.degrees), n.number) << n.degrees;
  const struct {
    double latitude, longitude;
    const char* text;
  } places[] = {{40.7128, -74.006, "40.7128\u00b0 N, 74.0060\u00b0 W"},
                {-33.45, -70.66666666666667, "33.4500\u00b0 S, 70.6667\u00b0 W"},
                {0, 0, "0.0000\u00b0 N, 0.0000\u00b0 E"},
                {-0.00001, -0.00004, "0.0000\u00b0 N, 0.0000\u00b0 E"},
                {51.4779, 180, "51.4779\u00b0 N, 180.0000\u00b0 E"}};
  for (const auto& p : places) {
    EXPECT_EQ(site_location_text(p.latitude, p.longitude), p.text)
        << p.latitude << " " << p.longitude;
  }
}

}  // namespace
}  // namespace varnel
