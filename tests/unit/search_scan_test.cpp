// The hourly search against the program's own theory scanned minute by
// minute: the Sun's and the Moon's positions and the sidereal time computed
// afresh for every minute of the date (no table, no interpolation, no
// parabola), and the target's crossings found where the altitude changes
// sign from one minute to the next. Every crossing of the scan must be one of
// the search's, of the same kind and within a few minutes, and the search
// must find no other, also where the body crosses and crosses back within
// one clock hour.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "astro/constants.h"
#include "astro/moon.h"
#include "astro/search.h"
#include "astro/sun.h"
#include "tests/support/astro_test_support.h"

namespace varnel::astro {
namespace {

using testing::day_at;
using testing::Site;

enum class Target { kSun, kTwilight, kMoon };

struct Scanned {
  CrossingKind kind;
  double hours;  // after the start midnight
};

// The target's crossings through the date, from its altitude at each minute.
std::vector<Scanned> scan(const DayInput& in, Target target) {
  const double lon = in.longitude / 360;
  const double start_ut = -static_cast<double>(in.zone) / 24;
  const double d0 = julian_date_of(in.year, in.month, in.day) - kJ2000;
  const auto position = [&](double ut) {
    return target == Target::kMoon ? moon_position(d0 + ut) : sun_position(d0 + ut);
  };
  double zenith = kSunZenith;
  if (target == Target::kTwilight) zenith = twilight_zenith(in.twilight_angle);
  // The Moon's target moves with its distance; the search takes the noon one.
  if (target == Target::kMoon) zenith = moon_zenith(position(start_ut + 0.5).distance);
  const double sin_lat = std::sin(in.latitude * kDR);
  const double cos_lat = std::cos(in.latitude * kDR);
  const auto altitude = [&](int minute) {
    const double ut = start_ut + minute / 1440.0;
    const EquatorialPosition p = position(ut);
    const double hour_angle = sidereal_time(d0, ut, lon).theta - p.ra;
    return sin_lat * std::sin(p.dec) + cos_lat * std::cos(p.dec) * std::cos(hour_angle) -
           std::cos(zenith);
  };
  std::vector<Scanned> found;
  double before = altitude(0);
  for (int minute = 1; minute <= 1440; ++minute) {
    const double now = altitude(minute);
    if ((before < 0) != (now < 0)) {
      const double fraction = before / (before - now);
      found.push_back({now > before ? CrossingKind::kRising : CrossingKind::kSetting,
                       (minute - 1 + fraction) / 60});
    }
    before = now;
  }
  return found;
}

const EventSearch& search_of(const DayResult& day, Target target) {
  if (target == Target::kTwilight) return day.twilight.events;
  return target == Target::kMoon ? day.moon.events : day.sun.events;
}

const char* name_of(Target target) {
  return target == Target::kSun ? "Sun" : (target == Target::kTwilight ? "twilight" : "Moon");
}

std::string list_text(const std::vector<Scanned>& crossings) {
  std::string text;
  for (const Scanned& c : crossings) {
    char item[32];
    std::snprintf(item, sizeof item, " %s %.3f", c.kind == CrossingKind::kRising ? "up" : "down",
                  c.hours);
    text += item;
  }
  return text;
}

// The search's crossings of a date against the scan's. The parabolas follow
// a table interpolated over the day, so their times may differ from the
// scan's by up to `minutes`.
::testing::AssertionResult agrees_with_scan(const DayInput& in, Target target, double minutes) {
  const std::vector<Scanned> want = scan(in, target);
  std::vector<Scanned> got;
  const DayResult day = compute_day(in);
  for (const Crossing& c : search_of(day, target).crossings.all()) {
    got.push_back({c.kind, c.time - kHalfMinute});
  }
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < want.size(); ++i) {
    same = got[i].kind == want[i].kind && std::fabs(got[i].hours - want[i].hours) * 60 <= minutes;
  }
  if (same) return ::testing::AssertionSuccess();
  char where[96];
  std::snprintf(where, sizeof where, "%.2f %.2f %+.1f %02.0f-%02.0f-%04.0f %s", in.latitude,
                in.longitude, in.zone, in.month, in.day, in.year, name_of(target));
  return ::testing::AssertionFailure()
         << where << ": scan" << list_text(want) << "; search" << list_text(got);
}

// Dates whose target is crossed and crossed back within one clock hour.
TEST(SearchScan, ACrossingAndItsReturnWithinAnHour) {
  struct Case {
    Site site;
    const char* date;
    Target target;
    std::size_t crossings;  // of the scan and the search alike
  };
  const Case cases[] = {
      // The Sun up from 12:30 to 12:40 in the polar night.
      {{70, 23.7, 2}, "01-17-2000", Target::kSun, 2},
      // Dark only from 1:09 to 1:56.
      {{-65, -20, 0}, "03-03-2026", Target::kTwilight, 2},
      // The Sun rises at 0:16, then dips below the horizon from 23:18 to 23:54.
      {{70, 20, 1}, "05-15-2000", Target::kSun, 3},
      // Up from 19:04 to 19:59, the Moon's only rising and setting.
      {{70, 20, 1}, "08-09-2000", Target::kMoon, 2},
  };
  for (const Case& c : cases) {
    const DayInput in = day_at(c.site, c.date);
    EXPECT_EQ(scan(in, c.target).size(), c.crossings) << c.date;
    EXPECT_TRUE(agrees_with_scan(in, c.target, 2));
  }
}

// Every crossing over years of dates at sites where the Sun and the Moon
// graze the horizon or the twilight angle, and at ordinary ones.
TEST(SearchScan, EveryCrossingOfPolarAndOrdinaryDates) {
  const Site sites[] = {
      {70, 23.7, 2}, {-65, -20, 0}, {78.22, 15.65, 1}, {66.56, 25.7, 2},
      {89.9, 0, 0},  {-90, 0, 0},   {51.48, 0, 1},     {33.82, -84.35, -5},
  };
  int compared = 0;
  for (const Site& site : sites) {
    int failures = 0;
    // Every 5th date of three years: each season at each phase of the Moon.
    for (std::int32_t jd = 2461042; jd < 2461042 + 3 * 365 && failures < 5; jd += 5) {
      const DayInput in = day_input_at(site.latitude, site.longitude, site.zone, 18, jd);
      for (const Target target : {Target::kSun, Target::kTwilight, Target::kMoon}) {
        const ::testing::AssertionResult agrees =
            agrees_with_scan(in, target, target == Target::kMoon ? 3 : 1);
        EXPECT_TRUE(agrees);
        failures += !agrees;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 5000);
}

}  // namespace
}  // namespace varnel::astro
