// The events of --next, --wait and --poll: their names and offsets, the
// instants of a date's events (the minute the screen shows, at the date's
// offset), the search ahead day by day, the sky at an instant, and the ISO
// 8601 text of an instant.
//
// The times of the Atlanta site are those its one-line output and results
// screen show for the same dates (README's 2000-01-01 screen; /N for the rest).

#include "driver/next_event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "driver/event_site.h"
#include "driver/zone.h"
#include "present/date_text.h"
#include "tests/support/sample_results.h"

namespace varnel {
namespace {

constexpr std::int64_t kHour = 3600;

// The configuration file's site with its classic zone, as --next sees it.
EventSite classic_site(const SiteConfig& site, std::int16_t angle) {
  return zoned_event_site(site.latitude, site.longitude, classic_zone(site), angle);
}

// Longyearbyen, 78 N, an international zone of +1 without daylight time.
SiteConfig svalbard_site() {
  SiteConfig site;
  site.latitude = 78.22;
  site.longitude = 15.65;
  site.standard_zone = 1;
  site.international_zone = true;
  return site;
}

std::int32_t jd(const char* mm_dd_yyyy) { return julian_day_of_text(mm_dd_yyyy); }

// The instant of a local time "YYYY-MM-DDTHH:MM" at a whole-hour offset.
std::int64_t instant(int year, int month, int day, int hour, int minute, int offset_hours) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year);
  const std::int64_t days = julian_day_of_text(text) - 2440588;
  return days * 86400 + hour * kHour + minute * 60 - offset_hours * kHour;
}

std::vector<std::string> iso_times(const EventSite& site, const std::vector<std::int64_t>& at) {
  std::vector<std::string> texts;
  for (std::int64_t a : at) texts.push_back(local_time_at(site, a));
  return texts;
}

TEST(SkyEventNames, EveryNameReadsBackAndNothingElseIsAnEvent) {
  for (const char* name : {"sunrise", "sunset", "dawn", "dusk", "moonrise", "moonset",
                           "darkness-start", "darkness-end"}) {
    const std::optional<SkyEvent> event = parse_sky_event(name);
    ASSERT_TRUE(event.has_value()) << name;
    EXPECT_EQ(sky_event_name(*event), name);
    EXPECT_NE(sky_event_names().find(name), std::string::npos) << name;
  }
  for (const char* bad : {"", "Sunrise", "SUNSET", "dusk ", "darkness", "noon", "sunrise,sunset"}) {
    EXPECT_FALSE(parse_sky_event(bad).has_value()) << "[" << bad << "]";
  }
}

TEST(EventOffset, ClockFormsMinutesAndUnits) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> seconds;
  };
  const Case cases[] = {
      // ±HH:MM and ±H:MM, with seconds or without.
      {"-00:15", -900},
      {"+00:15", 900},
      {"00:15", 900},
      {"+23:59", 86340},
      {"-01:30", -5400},
      {"+00:00", 0},
      {"-0:30", -1800},
      {"1:30", 5400},
      {"-00:15:30", -930},
      {"+1:00:05", 3605},
      {"23:59:59", 86399},
      // Minutes alone, and counts with units in the order h, m, s.
      {"-15", -900},
      {"15", 900},
      {"-15m", -900},
      {"+90s", 90},
      {"90s", 90},
      {"2h", 7200},
      {"1h30m", 5400},
      {"-1h30m15s", -5415},
      {"1h15s", 3615},
      {"90m", 5400},
      {"1439", 86340},
      {"0m", 0},
      // Below 24 hours in every form.
      {"24:00", std::nullopt},
      {"24h", std::nullopt},
      {"1440", std::nullopt},
      {"86400s", std::nullopt},
      {"23h60m", std::nullopt},
      // Malformed.
      {"-00:60", std::nullopt},
      {"00:15:60", std::nullopt},
      {"01:3", std::nullopt},
      {"001:30", std::nullopt},
      {"1:30:5", std::nullopt},
      {"1:30:00:00", std::nullopt},
      {"1:", std::nullopt},
      {":30", std::nullopt},
      {"0130x", std::nullopt},
      {"1h30", std::nullopt},
      {"30m1h", std::nullopt},
      {"1h1h", std::nullopt},
      {"1.5h", std::nullopt},
      {"h", std::nullopt},
      {"15 m", std::nullopt},
      {"123456s", std::nullopt},
      {"+-01:00", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {" 01:30", std::nullopt},
      {"ab:cd", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_event_offset(c.text), c.seconds) << "[" << c.text << "]";
  }
}

TEST(EventOffset, WrittenBackWithSecondsOnlyWhenItHasThem) {
  EXPECT_EQ(event_offset_text(-900), "-00:15");
  EXPECT_EQ(event_offset_text(5400), "+01:30");
  EXPECT_EQ(event_offset_text(-930), "-00:15:30");
  EXPECT_EQ(event_offset_text(86399), "+23:59:59");
}

TEST(LocalTimeText, SecondsOnlyWhenAsked) {
  // An event shifted by an offset with seconds keeps them; otherwise the
  // time is cut to its minute.
  EXPECT_EQ(local_time_text(instant(2027, 1, 1, 17, 49, 0) + 30, 0, true),
            "2027-01-01T17:49:30+00:00");
  EXPECT_EQ(local_time_text(instant(2027, 1, 1, 17, 49, 0) + 30, 0), "2027-01-01T17:49+00:00");
  EXPECT_EQ(local_time_text(instant(2027, 1, 1, 0, 0, 0) + 59, -60, true),
            "2026-12-31T23:00:59-01:00");
}

TEST(JulianDayAt, TheCivilDateOfAnInstant) {
  EXPECT_EQ(julian_day_at(instant(2000, 1, 1, 0, 0, 0) - 1, 0), 2451544);
  EXPECT_EQ(julian_day_at(instant(2000, 1, 1, 0, 0, 0), 0), 2451545);
}

TEST(EventInstants, TheScreensMinutesAtTheDatesOffset) {
  const EventSite site = classic_site(samples::atlanta(), 18);
  const ZonedDay jan1 = site.compute(jd("01-01-2000"));
  struct Case {
    SkyEvent event;
    std::vector<std::string> times;
  };
  const Case cases[] = {
      {SkyEvent::kSunrise, {"2000-01-01T07:42-05:00"}},
      {SkyEvent::kSunset, {"2000-01-01T17:39-05:00"}},
      {SkyEvent::kDawn, {"2000-01-01T06:13-05:00"}},
      {SkyEvent::kDusk, {"2000-01-01T19:08-05:00"}},
      {SkyEvent::kDarknessEnd, {"2000-01-01T06:13-05:00"}},
      {SkyEvent::kDarknessStart, {"2000-01-01T19:08-05:00"}},
      {SkyEvent::kMoonrise, {"2000-01-01T03:07-05:00"}},
      {SkyEvent::kMoonset, {"2000-01-01T14:25-05:00"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iso_times(site, event_instants(jan1, c.event)), c.times) << sky_event_name(c.event);
  }
  // Daylight time: the offset of the date, by the built-in rule.
  const ZonedDay july4 = site.compute(jd("07-04-2000"));
  EXPECT_EQ(iso_times(site, event_instants(july4, SkyEvent::kSunset)),
            std::vector<std::string>{"2000-07-04T20:52-04:00"});
  EXPECT_EQ(iso_times(site, event_instants(july4, SkyEvent::kMoonset)),
            std::vector<std::string>{"2000-07-04T23:35-04:00"});
  // A date without a moonset has none.
  EXPECT_TRUE(event_instants(site.compute(jd("03-13-2027")), SkyEvent::kMoonset).empty());
}

TEST(FindNextEvent, SameDayNextDayOffsetsAndTheChangeover) {
  const EventSite site = classic_site(samples::atlanta(), 18);
  auto next = [&](std::int64_t after, SkyEvent event, std::int64_t offset = 0) {
    const std::optional<std::int64_t> found =
        find_next_event(site, julian_day_at(after, -5 * kHour), after, event, offset);
    return found ? local_time_at(site, *found) : std::string("none");
  };
  const std::int64_t morning = instant(2000, 1, 1, 8, 0, -5);
  EXPECT_EQ(next(morning, SkyEvent::kSunset), "2000-01-01T17:39-05:00");
  EXPECT_EQ(next(morning, SkyEvent::kSunrise), "2000-01-02T07:43-05:00");
  // The event's own minute counts: it is not yet past.
  EXPECT_EQ(next(instant(2000, 1, 1, 17, 39, -5), SkyEvent::kSunset), "2000-01-01T17:39-05:00");
  EXPECT_EQ(next(instant(2000, 1, 1, 17, 39, -5) + 1, SkyEvent::kSunset).substr(0, 10),
            "2000-01-02");
  // Offsets: a quarter of an hour before dusk; five hours after it, which
  // from just after midnight is the evening before's dusk (19:08 on 12-31).
  EXPECT_EQ(next(morning, SkyEvent::kDusk, -15 * 60), "2000-01-01T18:53-05:00");
  EXPECT_EQ(next(instant(2000, 1, 1, 0, 0, -5), SkyEvent::kDusk, 5 * kHour),
            "2000-01-01T00:08-05:00");
  // Across the year's end.
  EXPECT_EQ(next(instant(2026, 12, 31, 18, 0, -5), SkyEvent::kSunrise), "2027-01-01T07:42-05:00");
  // The spring changeover (2027-03-14): the Saturday in EST, the Sunday in EDT.
  EXPECT_EQ(next(instant(2027, 3, 13, 7, 0, -5), SkyEvent::kSunrise), "2027-03-14T07:49-04:00");
  EXPECT_EQ(next(instant(2027, 3, 13, 6, 0, -5), SkyEvent::kSunrise), "2027-03-13T06:51-05:00");
}

TEST(FindNextEvent, PolarDayAndAnEventThatNeverComes) {
  const SiteConfig svalbard = svalbard_site();
  const EventSite site = classic_site(svalbard, 18);
  // Midsummer: the Sun next sets in late August, two months on.
  const std::int64_t midsummer = instant(2027, 6, 21, 12, 0, 1);
  const std::optional<std::int64_t> sunset =
      find_next_event(site, julian_day_at(midsummer, kHour), midsummer, SkyEvent::kSunset, 0);
  ASSERT_TRUE(sunset.has_value());
  const std::string text = local_time_text(*sunset, 60);
  EXPECT_GE(text, "2027-08-15") << text;
  EXPECT_LE(text, "2027-08-31") << text;
  // Every date before it has no sunset; the date itself has one.
  EXPECT_TRUE(
      event_instants(site.compute(julian_day_at(*sunset, kHour) - 1), SkyEvent::kSunset).empty());

  // At 89° N the Sun never sinks 25° below the horizon: no dusk in a year.
  SiteConfig near_pole = svalbard;
  near_pole.latitude = 89;
  const EventSite pole = classic_site(near_pole, 25);
  EXPECT_FALSE(find_next_event(pole, julian_day_at(midsummer, kHour), midsummer, SkyEvent::kDusk, 0)
                   .has_value());
  EXPECT_TRUE(
      find_next_event(pole, julian_day_at(midsummer, kHour), midsummer, SkyEvent::kSunset, 0)
          .has_value());
}

TEST(SkyState, DayTwilightAndNightThroughTheDate) {
  const EventSite site = classic_site(samples::atlanta(), 18);
  const std::int32_t day = jd("01-01-2000");
  struct Case {
    int hour, minute;
    SkyState state;
  };
  // Dawn 6:13, sunrise 7:42, sunset 17:39, dusk 19:08 (EST).
  const Case cases[] = {
      {0, 0, SkyState::kNight},     {6, 12, SkyState::kNight},     {6, 13, SkyState::kTwilight},
      {7, 41, SkyState::kTwilight}, {7, 42, SkyState::kDay},       {12, 0, SkyState::kDay},
      {17, 38, SkyState::kDay},     {17, 39, SkyState::kTwilight}, {19, 7, SkyState::kTwilight},
      {19, 8, SkyState::kNight},    {23, 59, SkyState::kNight},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sky_state_name(sky_state_at(site, day, instant(2000, 1, 1, c.hour, c.minute, -5))),
              sky_state_name(c.state))
        << c.hour << ":" << c.minute;
  }
  // A chosen angle moves the end of twilight: civil twilight ends long before 19:08.
  const EventSite civil = classic_site(samples::atlanta(), 6);
  EXPECT_EQ(sky_state_at(civil, day, instant(2000, 1, 1, 18, 30, -5)), SkyState::kNight);
  EXPECT_EQ(sky_state_at(site, day, instant(2000, 1, 1, 18, 30, -5)), SkyState::kTwilight);
}

TEST(SkyState, PolarDayAndPolarNight) {
  const SiteConfig svalbard = svalbard_site();
  const EventSite site = classic_site(svalbard, 18);
  EXPECT_EQ(sky_state_at(site, jd("06-21-2027"), instant(2027, 6, 21, 0, 30, 1)), SkyState::kDay);
  // Midwinter noon: the Sun stays 11° down, above the 18° of twilight.
  EXPECT_EQ(sky_state_at(site, jd("12-21-2027"), instant(2027, 12, 21, 12, 0, 1)),
            SkyState::kTwilight);
  EXPECT_EQ(sky_state_at(site, jd("12-21-2027"), instant(2027, 12, 21, 0, 0, 1)), SkyState::kNight);
}

}  // namespace
}  // namespace varnel
