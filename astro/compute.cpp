#include "astro/compute.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "astro/moon.h"
#include "astro/search.h"
#include "astro/sun.h"

namespace varnel::astro {
namespace {

// The moments the Sun's and the Moon's tables start from.
struct DayInstants {
  double theta0 = 0;      // local sidereal time at the start midnight, radians
  double start_days = 0;  // the start midnight in days from J2000.0
};

DayInstants day_instants(const DayInput& in) {
  const double lon = in.longitude / 360;
  const double ut =
      -static_cast<double>(in.zone) / 24;  // UT of the start midnight, days after 0h UT
  const double jd0 = julian_date_of(in.year, in.month, in.day);
  DayInstants instants;
  double d0 = jd0 - kJ2000;
  instants.theta0 = sidereal_time(d0, ut, lon).theta;
  d0 = d0 + ut;
  instants.start_days = d0;
  return instants;
}

// start: the position at start_days when it is already known.
template <typename Theory>
PositionTable position_table(double start_days, Theory theory, const EquatorialPosition* start) {
  return {start != nullptr ? *start : theory(start_days), theory(start_days + 0.5),
          theory(start_days + 1)};
}

// A right ascension in radians as the degrees shown: in [0, 360).
double shown_right_ascension(double ra) {
  double degrees = ra / kDR;
  while (degrees < 0) degrees = degrees + 360;
  while (degrees >= 360) degrees = degrees - 360;
  return degrees;
}

// Below this phase angle (the single 1.3) the Moon counts as new: age 0.
constexpr double kYoungMoonPhase = static_cast<double>(1.3f);
// The synodic month, a single-precision constant widened to double.
constexpr double kSynodicMonth = static_cast<double>(29.5306f);

}  // namespace

float moon_age(double phase) {
  // Computed in double (the phase is a double), kept as a single-precision age.
  return phase >= kYoungMoonPhase ? static_cast<float>(phase * kSynodicMonth / 360) : 0.0f;
}

float hours_of_darkness(EventStatus status, float morning, float evening) {
  // The Sun deeper than the twilight angle all day: dark all day.
  if (status == EventStatus::kBelowAllDay) return 24.0f;
  if (status != EventStatus::kBothFound) return 0.0f;
  // Evening twilight ends before morning twilight begins on the clock when
  // the end found on this date is the one after midnight of the night before:
  // the darkness lies between the two, within the date.
  if (evening < morning) return morning - evening;
  return morning + 24.0f - evening;
}

float hours_below(const CrossingList& crossings, bool starts_below, float length) {
  const std::span<const Crossing> all = crossings.all();
  if (length == 24 && all.size() == 2 && all[0].kind != all[1].kind) {
    const bool rising_first = all[0].kind == CrossingKind::kRising;
    return hours_of_darkness(EventStatus::kBothFound, (rising_first ? all[0] : all[1]).time,
                             (rising_first ? all[1] : all[0]).time);
  }
  // The stretches between each end of twilight (or the start) and the next
  // beginning (or the end); the half minutes cancel but at the two ends.
  float dark = 0;
  float since = 0;
  bool below = starts_below;
  for (const Crossing& c : all) {
    const float at = std::clamp(c.time - static_cast<float>(kHalfMinute), 0.0f, length);
    if (below) dark = dark + (at - since);
    since = at;
    below = c.kind == CrossingKind::kSetting;
  }
  if (below) dark = dark + (length - since);
  return std::clamp(dark, 0.0f, length);
}

StartAzimuths azimuths_at_start(const DayInput& in) {
  const DayInstants instants = day_instants(in);
  const auto azimuth = [&](const EquatorialPosition& p) {
    return static_cast<float>(event_azimuth(instants.theta0 - p.ra, p.dec, in.latitude));
  };
  return {azimuth(sun_position(instants.start_days)), azimuth(moon_position(instants.start_days))};
}

DayInput day_input_at(double latitude, double longitude, float zone, std::int16_t twilight_angle,
                      std::int32_t julian_day) {
  const CalendarDate date = calendar_date_of(julian_day);
  DayInput in;
  in.latitude = latitude;
  in.longitude = longitude;
  in.zone = zone;
  in.twilight_angle = twilight_angle;
  in.year = static_cast<double>(date.year);
  in.month = static_cast<double>(date.month);
  in.day = static_cast<double>(date.day);
  in.julian_day = julian_day;
  in.day_count = day_count_at_date_end(julian_day, zone);
  return in;
}

DayResult compute_day(const DayInput& in) {
  MidnightPositions none;
  return compute_day(in, none);
}

DayResult compute_day(const DayInput& in, MidnightPositions& midnight) {
  DayResult result;
  result.year = in.year;
  result.month = in.month;
  result.day = in.day;
  result.julian_day = in.julian_day;
  result.day_count = in.day_count;

  const DayInstants instants = day_instants(in);
  // The same instant as the end midnight kept: the same positions.
  const bool starts_at_kept = midnight.kept && midnight.days == instants.start_days;

  PositionTable sun_table =
      position_table(instants.start_days, sun_position, starts_at_kept ? &midnight.sun : nullptr);
  midnight.sun = sun_table[2];
  result.sun.right_ascension = shown_right_ascension(sun_table[1].ra);
  result.sun.declination = sun_table[1].dec / kDR;
  result.sun.equation_of_time = equation_of_time_minutes(in.julian_day);
  unwrap_right_ascensions(sun_table);
  const DayTrack sun_track = track_day(sun_table, instants.theta0, in.latitude);
  search_events(sun_track, kSunZenith, result.sun.events);

  TwilightDay& twilight = result.twilight;
  twilight.angle = in.twilight_angle;
  search_events(sun_track, twilight_zenith(in.twilight_angle), twilight.events);
  if (const Crossing* morning = twilight.events.last_rising()) twilight.morning = morning->time;
  if (const Crossing* evening = twilight.events.last_setting()) twilight.evening = evening->time;
  twilight.darkness = hours_of_darkness(twilight.events.status, twilight.morning, twilight.evening);

  PositionTable moon_table =
      position_table(instants.start_days, moon_position, starts_at_kept ? &midnight.moon : nullptr);
  midnight.moon = moon_table[2];
  midnight.days = instants.start_days + 1;
  midnight.kept = true;
  MoonDay& moon = result.moon;
  moon.right_ascension = shown_right_ascension(moon_table[2].ra);
  moon.declination = moon_table[2].dec / kDR;
  const SunLongitude sun = sun_ecliptic_longitude(in.day_count);
  moon.sun_longitude = sun.longitude;
  moon.sun_anomaly = sun.anomaly;
  const MoonLongitude moon_longitude =
      moon_ecliptic_longitude(sun.longitude, sun.anomaly, in.day_count);
  moon.phase = moon_longitude.phase;
  moon.colongitude = moon_colongitude(sun.longitude, moon_longitude.longitude);
  moon.age = moon_age(moon.phase);
  unwrap_right_ascensions(moon_table);
  const DayTrack moon_track = track_day(moon_table, instants.theta0, in.latitude);
  search_events(moon_track, moon_zenith(moon_table[1].distance), moon.events);
  return result;
}

}  // namespace varnel::astro
