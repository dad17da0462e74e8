#include "astro/compute.h"

#include <cstdint>

#include "astro/calendar.h"
#include "astro/constants.h"
#include "astro/moon.h"
#include "astro/search.h"
#include "astro/sun.h"

namespace varnel::astro {
namespace {

// The moments both entry points work from.
struct DayInstants {
  double theta0 = 0;      // local sidereal time at the start midnight, radians
  double startDays = 0;   // the start midnight in days from J2000.0
};

DayInstants day_instants(const DayInput& in) {
  const double lon = in.longitude / 360;
  const double ut = -static_cast<double>(in.zone) / 24;  // UT of the start midnight, days after 0h UT
  const double jd0 = ymdtojd(in.year, in.month, in.day);
  DayInstants instants;
  double d0 = jd0 - kJ2000;
  instants.theta0 = sidtime(d0, ut, lon).theta;
  d0 = d0 + ut;
  instants.startDays = d0;
  return instants;
}

template <typename Theory>
PositionTable position_table(double startDays, Theory theory) {
  return {theory(startDays), theory(startDays + 0.5), theory(startDays + 1)};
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

DayResult compute_day(const DayInput& in) {
  DayResult result;
  result.year = in.year;
  result.month = in.month;
  result.day = in.day;
  result.julian_day = in.dayNumber;
  result.day_count = in.dayCount;

  const DayInstants instants = day_instants(in);

  PositionTable sun_table = position_table(instants.startDays, sunpos);
  result.sun.right_ascension = shown_right_ascension(sun_table[1].ra);
  result.sun.declination = sun_table[1].dec / kDR;
  result.sun.equation_of_time = eqntime(in.dayNumber);
  unwrap_right_ascensions(sun_table);
  const DayTrack sun_track = track_day(sun_table, instants.theta0, in.latitude);
  result.sun.events = search_events(sun_track, kSunZenith);

  TwilightDay& twilight = result.twilight;
  twilight.angle = in.twilightAngle;
  twilight.events = search_events(sun_track, twilight_zenith(in.twilightAngle));
  if (const Crossing* morning = twilight.events.last_rising()) twilight.morning = morning->time;
  if (const Crossing* evening = twilight.events.last_setting()) twilight.evening = evening->time;
  twilight.darkness = twilight.events.status != EventStatus::kBothFound
                          ? 0.0f
                          : twilight.morning + 24.0f - twilight.evening;

  PositionTable moon_table = position_table(instants.startDays, moonpos);
  MoonDay& moon = result.moon;
  moon.right_ascension = shown_right_ascension(moon_table[2].ra);
  moon.declination = moon_table[2].dec / kDR;
  const SunLongitude sun = sunlong(in.dayCount);
  const MoonLongitude moon_longitude = moonlong(sun.longitude, sun.anomaly, in.dayCount);
  moon.phase = moon_longitude.phase;
  moon.colongitude = colong(sun.longitude, moon_longitude.longitude);
  // Computed in double (the phase is a double), kept as a single-precision age.
  moon.age = moon.phase >= kYoungMoonPhase ? static_cast<float>(moon.phase * kSynodicMonth / 360)
                                           : 0.0f;
  unwrap_right_ascensions(moon_table);
  const DayTrack moon_track = track_day(moon_table, instants.theta0, in.latitude);
  moon.events = search_events(moon_track, moon_zenith(moon_table[1].distance));
  return result;
}

std::int16_t computesun(const DayInput& in, DayListener& out) {
  out.showheader();
  if (!in.oneLine && !in.printerOnly) out.settextcolors();

  const DayInstants instants = day_instants(in);
  PositionTable table = position_table(instants.startDays, sunpos);

  if (!in.oneLine) {
    out.showsunpos(shown_right_ascension(table[1].ra), table[1].dec / kDR);
    out.showeqntime(eqntime(in.dayNumber));
  }

  unwrap_right_ascensions(table);
  const DayTrack track = track_day(table, instants.theta0, in.latitude);
  const std::int16_t sun_status = sunsearch(track, out);
  if (sun_status != kBothFound) out.shownosun(sun_status);

  const TwilightResult twilight = twilightsearch(track, in.twilightAngle, out);
  if (twilight.status != kBothFound) out.shownotwilite(twilight.status);
  out.showdark(twilight.morning, twilight.evening, twilight.status);
  return sun_status;
}

std::int16_t computemoon(const DayInput& in, DayListener& out, MoonResult& result) {
  const DayInstants instants = day_instants(in);
  PositionTable table = position_table(instants.startDays, moonpos);

  result.ra = shown_right_ascension(table[2].ra);
  result.dec = table[2].dec / kDR;

  const SunLongitude sun = sunlong(in.dayCount);
  result.sunLongitude = sun.longitude;
  result.sunAnomaly = sun.anomaly;
  const MoonLongitude moon = moonlong(sun.longitude, sun.anomaly, in.dayCount);
  if (!in.oneLine) {
    out.showcolong(colong(sun.longitude, moon.longitude));
    out.showmoonpos(result.ra, result.dec, moon.phase);
    out.showphase(moon.phase);
  }

  unwrap_right_ascensions(table);
  const DayTrack track = track_day(table, instants.theta0, in.latitude);
  const std::int16_t moon_status = moonsearch(track, table[1].distance, out);
  if (moon_status != kBothFound) out.shownomoon(moon_status);
  return moon_status;
}

}  // namespace varnel::astro
