#pragma once
// The year at a glance as plain data: for every date of one year at a site,
// the night from the date's local noon to the next noon split into daylight,
// twilight and darkness, the hours the Moon is up with its illumination, the
// zone offset in effect and where it changes. The terminal chart, the screen
// program's chart and the SVG are all drawn from this one value.
//
// Hours are counted from the date's local noon: 0 is 12:00 on the date, 12
// its closing midnight, 24 noon of the next date. They are clock hours: the
// evening is read on the date's own clock and the morning on the next
// date's, so a night with a clock change simply shows the change.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "astro/day_result.h"
#include "astro/observer.h"

namespace varnel::chart {

inline constexpr int kFirstYear = 1800;
inline constexpr int kLastYear = 2200;
inline constexpr float kNightHours = 24.0f;  // one chart column, noon to noon

bool chart_year_valid(int year);

enum class Sky : std::uint8_t { kDaylight, kTwilight, kDarkness };

struct SkySpan {
  float start = 0;  // hours after the date's noon
  float end = 0;
  Sky sky = Sky::kDaylight;
};

struct HourSpan {
  float start = 0;
  float end = 0;
};

struct ChartDate {
  int year = 0, month = 0, day = 0;
  std::int32_t julian_day = 0;
  float offset = 0;              // zone offset in effect on the date, hours
  bool offset_changes = false;   // differs from the offset of the date before
  std::vector<SkySpan> sky;      // covers 0..24 without gaps, in time order
  std::vector<HourSpan> moon;    // the Moon above the horizon
  double moon_illumination = 0;  // lit fraction of the disc at the closing midnight, 0..1
  float darkness_hours = 0;      // total of the darkness spans
};

struct ChartSite {
  double latitude = 0;     // degrees, north positive
  double longitude = 0;    // degrees, east positive
  std::string zone_label;  // how the zone is named in titles ("EST/EDT", "Europe/London")
};

struct YearChart {
  int year = 0;
  ChartSite site;
  std::int16_t twilight_angle = astro::kDefaultTwilightAngle;
  std::vector<ChartDate> dates;       // January 1 .. December 31
  std::array<int, 12> month_start{};  // index in dates of each month's first date
  int today_index = -1;               // the date that is today, -1 when not in the year
};

// One date's values, as the layer above computes them: the zone offset in
// effect on the date (hours added to UT) and the engine's results of the
// date at that offset.
struct ChartDay {
  float offset = 0;
  astro::DayResult result;
};

// What a year's chart is made from. days holds every date of the year and
// the first date after it (whose morning ends the last night), in order.
struct ChartRequest {
  int year = 2000;
  ChartSite site;
  std::int16_t twilight_angle = astro::kDefaultTwilightAngle;
  float offset_before = 0;  // the offset of the last date of the year before
  std::vector<ChartDay> days;
  std::optional<std::int32_t> today_julian_day;
};

// The Julian day numbers of January 1 of the year and of the first date
// after it: request.days covers first..after.
struct ChartDays {
  std::int32_t first = 0, after = 0;
};
ChartDays chart_days(int year);

// Makes the chart of a year from its values. Throws std::out_of_range for a
// year outside kFirstYear..kLastYear, std::invalid_argument when days does
// not hold the year's dates and the one after.
YearChart build_year_chart(const ChartRequest& request);

// One date's night from the results of the date and of the date after it.
// Exposed for tests of the interval logic on hand-made results.
void fill_night(const astro::DayResult& date, const astro::DayResult& next, ChartDate& out);

// The sky at an hour after the date's noon.
Sky sky_at(const ChartDate& date, float hour);
bool moon_up_at(const ChartDate& date, float hour);

// Hours of [from, to) spent in each sky, and of those the hours with the
// Moon up (indexed by Sky).
struct SkyHours {
  std::array<float, 3> sky{};
  std::array<float, 3> moonlit{};
};
SkyHours sky_hours(const ChartDate& date, float from, float to);

// Clock time (0..24) of an hour after the date's noon.
float clock_hour(float hour_after_noon);

}  // namespace varnel::chart
