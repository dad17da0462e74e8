#include "present/chart_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "astro/calendar.h"

namespace varnel::chart {
namespace {

using astro::CrossingKind;
using astro::EventSearch;
using astro::EventStatus;

// Event times carry half a minute so that the screen's truncation rounds;
// the chart places the true moment.
constexpr float kHalfMinute = 1.0f / 120.0f;
constexpr float kNoon = 12.0f;

// Whether the body is up at the date's opening midnight, from its own
// search: before a first setting it was up, before a first rising down;
// with no crossing at all the status says which.
bool up_at_midnight(const EventSearch& search) {
  const auto crossings = search.crossings.all();
  if (!crossings.empty()) return crossings.front().kind == CrossingKind::kSetting;
  return search.status == EventStatus::kAboveAllDay;
}

float event_hour(float shown_time) { return std::clamp(shown_time - kHalfMinute, 0.0f, 24.0f); }

// The spans (hours after the date's noon) when the body is up, from the
// afternoon of the date's search and the morning of the next date's. Each
// half starts from the state its own date's search gives, so polar day or
// night on either date is a whole half, never a gap.
std::vector<HourSpan> up_spans(const EventSearch& date, const EventSearch& next) {
  std::vector<HourSpan> spans;
  bool up = false;
  float since = 0;
  auto set_state = [&](bool now_up, float at) {
    if (now_up == up) return;
    if (up && at > since) spans.push_back({since, at});
    up = now_up;
    since = at;
  };

  // The date's state at noon: its midnight state run through its morning.
  up = up_at_midnight(date);
  for (const astro::Crossing& c : date.crossings.all()) {
    const float hour = event_hour(c.time);
    if (hour >= kNoon) break;
    up = c.kind == CrossingKind::kRising;
  }
  since = 0;
  for (const astro::Crossing& c : date.crossings.all()) {
    const float hour = event_hour(c.time);
    if (hour < kNoon) continue;
    set_state(c.kind == CrossingKind::kRising, hour - kNoon);
  }

  set_state(up_at_midnight(next), kNoon);
  for (const astro::Crossing& c : next.crossings.all()) {
    const float hour = event_hour(c.time);
    if (hour >= kNoon) break;
    set_state(c.kind == CrossingKind::kRising, hour + kNoon);
  }
  if (up && since < kNightHours) spans.push_back({since, kNightHours});
  return spans;
}

bool inside(const std::vector<HourSpan>& spans, float hour) {
  for (const HourSpan& s : spans) {
    if (hour >= s.start && hour < s.end) return true;
  }
  return false;
}

// The sky spans from the Sun's and twilight's up spans: daylight while the
// Sun is up, twilight while it is above the twilight angle, else darkness.
std::vector<SkySpan> sky_spans(const std::vector<HourSpan>& sun,
                               const std::vector<HourSpan>& twilight) {
  std::vector<float> cuts{0.0f, kNightHours};
  for (const auto* list : {&sun, &twilight}) {
    for (const HourSpan& s : *list) {
      cuts.push_back(s.start);
      cuts.push_back(s.end);
    }
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  std::vector<SkySpan> spans;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float from = cuts[i], to = cuts[i + 1];
    if (to <= from) continue;
    const float middle = (from + to) / 2;
    const Sky sky = inside(sun, middle)        ? Sky::kDaylight
                    : inside(twilight, middle) ? Sky::kTwilight
                                               : Sky::kDarkness;
    if (!spans.empty() && spans.back().sky == sky) {
      spans.back().end = to;
    } else {
      spans.push_back({from, to, sky});
    }
  }
  return spans;
}

}  // namespace

bool chart_year_valid(int year) { return year >= kFirstYear && year <= kLastYear; }

void fill_night(const astro::DayResult& date, const astro::DayResult& next, ChartDate& out) {
  out.sky = sky_spans(up_spans(date.sun.events, next.sun.events),
                      up_spans(date.twilight.events, next.twilight.events));
  out.moon = up_spans(date.moon.events, next.moon.events);
  out.moon_illumination = (1 - std::cos(date.moon.phase * std::numbers::pi / 180)) / 2;
  out.darkness_hours = 0;
  for (const SkySpan& s : out.sky) {
    if (s.sky == Sky::kDarkness) out.darkness_hours += s.end - s.start;
  }
}

ChartDays chart_days(int year) {
  return {astro::julian_day_number(1, 1, year), astro::julian_day_number(1, 1, year + 1)};
}

YearChart build_year_chart(const ChartRequest& request) {
  if (!chart_year_valid(request.year)) {
    throw std::out_of_range("year " + std::to_string(request.year) + " is outside " +
                            std::to_string(kFirstYear) + ".." + std::to_string(kLastYear));
  }
  const ChartDays span = chart_days(request.year);
  const auto dates = static_cast<std::size_t>(span.after - span.first);
  if (request.days.size() != dates + 1) {
    throw std::invalid_argument("the chart of " + std::to_string(request.year) + " needs " +
                                std::to_string(dates + 1) + " dates, not " +
                                std::to_string(request.days.size()));
  }
  YearChart chart;
  chart.year = request.year;
  chart.site = request.site;
  chart.twilight_angle = request.twilight_angle;
  chart.dates.reserve(dates);
  float previous_offset = request.offset_before;
  for (std::size_t i = 0; i < dates; ++i) {
    const ChartDay& day = request.days[i];
    const std::int32_t jd = span.first + static_cast<std::int32_t>(i);
    ChartDate date;
    date.year = static_cast<int>(day.result.year);
    date.month = static_cast<int>(day.result.month);
    date.day = static_cast<int>(day.result.day);
    date.julian_day = jd;
    date.offset = day.offset;
    date.offset_changes = day.offset != previous_offset;
    fill_night(day.result, request.days[i + 1].result, date);
    if (date.day == 1)
      chart.month_start[static_cast<std::size_t>(date.month - 1)] = static_cast<int>(i);
    if (request.today_julian_day == jd) chart.today_index = static_cast<int>(i);
    chart.dates.push_back(std::move(date));
    previous_offset = day.offset;
  }
  return chart;
}

Sky sky_at(const ChartDate& date, float hour) {
  for (const SkySpan& s : date.sky) {
    if (hour >= s.start && hour < s.end) return s.sky;
  }
  return date.sky.empty() ? Sky::kDaylight : date.sky.back().sky;
}

bool moon_up_at(const ChartDate& date, float hour) { return inside(date.moon, hour); }

SkyHours sky_hours(const ChartDate& date, float from, float to) {
  SkyHours hours;
  for (const SkySpan& s : date.sky) {
    const float a = std::max(from, s.start), b = std::min(to, s.end);
    if (b <= a) continue;
    const auto k = static_cast<std::size_t>(s.sky);
    hours.sky[k] += b - a;
    for (const HourSpan& m : date.moon) {
      const float ma = std::max(a, m.start), mb = std::min(b, m.end);
      if (mb > ma) hours.moonlit[k] += mb - ma;
    }
  }
  return hours;
}

float clock_hour(float hour_after_noon) {
  const float clock = std::fmod(hour_after_noon + kNoon, 24.0f);
  return clock < 0 ? clock + 24.0f : clock;
}

}  // namespace varnel::chart
