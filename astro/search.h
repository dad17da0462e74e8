#pragma once
// The hourly search for the moments a body's centre crosses a zenith
// distance on one date: sunrise and sunset, astronomical twilight,
// moonrise and moonset.

#include <array>
#include <cstdint>
#include <functional>

#include "astro/day_result.h"
#include "astro/sun.h"

namespace varnel::astro {

// Positions at the local midnight that starts the date, at local noon and at
// the midnight that ends it.
using PositionTable = std::array<EquatorialPosition, 3>;

// Zenith distance of sunrise and sunset (90 degrees 50 minutes), radians.
inline constexpr double kSunZenith = 1.585340779802685;
// Sidereal radians per hour of mean time.
inline constexpr double kSiderealPerHour = 0.2625161680430363;
// Half a minute in hours, as a single-precision constant: added to every
// event time so that truncating to the minute rounds to the nearest one.
inline constexpr double kHalfMinute = 0.008333333767950535;

// The fraction of an hour at which the parabola through the altitude values
// v0, v1, v2 (at the start, middle and end of the hour) vanishes. False when
// it has no real root.
bool crossing_fraction(double v0, double v1, double v2, double& fraction);

// For an hour whose ends v0 and v2 lie on the same side of the target: the
// two fractions (first < second) at which the parabola through v0, v1, v2
// crosses it when its turning point lies inside the hour on the other side,
// the body crossing and crossing back within the hour. False otherwise.
bool crossing_pair(double v0, double v1, double v2, double& first, double& second);

// Azimuth in degrees from north through east, in [0, 360], of a body at
// hour_angle and declination dec (radians) seen from latitude (degrees).
double event_azimuth(double hour_angle, double dec, double latitude);

// Makes the right ascensions increase through the table by adding a turn to
// entry 2 and then entry 3 where they do not.
void unwrap_right_ascensions(PositionTable& table);

// One hour of the date: hour angles (radians) at its start and end, the
// mean declination, and sin(lat) sin(dec) + cos(lat) cos(dec) cos(H) at its
// end. The Sun's search and the twilight search share one track.
struct HourStep {
  double h0 = 0;
  double h2 = 0;
  double dec1 = 0;
  double altitude2 = 0;
};

struct DayTrack {
  double latitude = 0;  // degrees
  double sin_latitude = 0;
  double cos_latitude = 0;
  double altitude0 = 0;  // the altitude sine at the start midnight
  // How far, in any hour, the altitude sine at the middle of the hour can lie
  // from the mean of its values at the hour's two ends.
  double middle_bound = 0;
  std::array<HourStep, 24> hours{};
};

// The body's hour-by-hour track over the date from its position table (right
// ascensions already increasing) and the local sidereal time theta0
// (radians) at the start midnight; latitude in degrees.
DayTrack track_day(const PositionTable& table, double theta0, double latitude);

// The search over the 24 hours for crossings of the zenith distance zenith
// (radians): one in each hour whose ends lie on either side of it, two in an
// hour that crosses it and crosses back. Each crossing is handed to
// on_crossing in time order; returns how the search went.
EventStatus search_crossings(const DayTrack& track, double zenith,
                             const std::function<void(const Crossing&)>& on_crossing);
EventStatus search_crossings(const PositionTable& table, double theta0, double latitude,
                             double zenith,
                             const std::function<void(const Crossing&)>& on_crossing);

// The search of search_crossings with every crossing kept, in time order, into
// search (filled in place: the day's result holds it).
void search_events(const DayTrack& track, double zenith, EventSearch& search);

// Zenith distances (radians) of twilight and of the Moon's rising, whose
// distance in Earth radii is that of the table's noon entry.
double twilight_zenith(std::int16_t twilight_angle);
double moon_zenith(double distance);

}  // namespace varnel::astro
