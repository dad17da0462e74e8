#include "astro/search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "astro/constants.h"

namespace varnel::astro {
namespace {

int sign_of(double value) { return (value > 0) - (value < 0); }

// Quadratic interpolation through the values at P = 0, 0.5 and 1.
double interpolate(double f0, double f1, double f2, double p) {
  const double a = f1 - f0;
  const double b = f2 - f1 - a;
  return f0 + p * (2 * a + b * (2 * p - 1));
}

// The azimuth of event_azimuth from the sines and cosines of the hour
// angle, the declination and the latitude, so that a search can hand over
// those it has already.
double azimuth_of(double sin_h, double cos_h, double sin_dec, double cos_dec, double sin_lat,
                  double cos_lat) {
  const double north = -cos_dec * sin_h;
  const double denominator = cos_lat * sin_dec - sin_lat * cos_dec * cos_h;
  double azimuth = 0;
  if (denominator == 0) {
    // Due east or due west: the limit of the quotient, from the sign of north.
    azimuth = north > 0 ? 90 : (north < 0 ? 270 : 0);
  } else {
    azimuth = std::atan(north / denominator) / kDR;
    if (denominator < 0) azimuth = azimuth + 180;
  }
  if (azimuth < 0) azimuth = azimuth + 360;
  if (azimuth > 360) azimuth = azimuth - 360;
  return azimuth;
}

// How far the middle value of an hour can lie from the mean of its ends, on
// either side, for hours whose declination and hour angle change by at most
// dec_span and h_span: along the hour's path from (dec0, H0) to (dec2, H2) it
// differs from that mean by at most an eighth of the largest second
// derivative, bounded by dec_span^2 + |cos lat| (2 dec_span + h_span) h_span
// (each second partial of the altitude sine is at most 1, those in H at most
// |cos lat|); with room for the rounding of the values the search computes.
double middle_value_bound(double dec_span, double h_span, double cos_latitude) {
  const double bound =
      (dec_span * dec_span + std::fabs(cos_latitude) * (2 * dec_span + h_span) * h_span) / 8;
  return bound * (1 + 1e-9) + 1e-12;
}

// Whether an hour whose ends v0 and v2 lie on the same side of the target
// (both non-zero) can cross it twice, judged without the hour's middle
// value. The parabola bends furthest across the target with the middle value
// `bound` beyond the mean of the ends; in units on the ends' side (w0, w2 >
// 0) it turns at (w0 - w2 + 4 bound) / (8 bound) and reaches w0 - (w0 - w2 +
// 4 bound)^2 / (16 bound). When even that one does not cross, no parabola of
// the hour does, which needs both ends within 4 bound of the target: most
// hours are settled by that alone.
bool may_cross_twice(double v0, double v2, double bound) {
  const double side = v0 > 0 ? 1 : -1;
  const double w0 = side * v0;
  const double w2 = side * v2;
  if (w0 >= 4 * bound || w2 >= 4 * bound) return false;
  const double turn = w0 - w2 + 4 * bound;
  if (turn <= 0 || turn >= 8 * bound) return false;
  return turn * turn >= 16 * bound * w0;
}

// The search of search_crossings with the caller's handler called directly.
template <typename OnCrossing>
EventStatus find_crossings(const DayTrack& track, double zenith, OnCrossing&& on_crossing) {
  const double cos_zenith = std::cos(zenith);
  bool rising_found = false;
  bool setting_found = false;

  double v0 = track.altitude0 - cos_zenith;
  double v2 = 0;
  const double near_target = 4 * track.middle_bound;
  for (int hour = 0; hour < 24; ++hour) {
    const HourStep& step = track.hours[hour];
    v2 = step.altitude2 - cos_zenith;

    const bool changes_sign = sign_of(v2) != sign_of(v0);
    // Only an hour whose ends are both near the target can cross it twice.
    const bool near = std::fabs(v0) < near_target && std::fabs(v2) < near_target;
    if (changes_sign || (near && v0 != 0 && may_cross_twice(v0, v2, track.middle_bound))) {
      const double h1 = (step.h2 + step.h0) / 2;
      const double sin_dec1 = std::sin(step.dec1);
      const double cos_dec1 = std::cos(step.dec1);
      const double v1 =
          track.sin_latitude * sin_dec1 + track.cos_latitude * cos_dec1 * std::cos(h1) - cos_zenith;
      // A crossing at the fraction of the hour, of the kind given.
      const auto deliver = [&](double fraction, bool rising) {
        Crossing crossing;
        crossing.kind = rising ? CrossingKind::kRising : CrossingKind::kSetting;
        crossing.time = static_cast<float>(hour + fraction + kHalfMinute);
        const double h7 = step.h0 + fraction * (step.h2 - step.h0);
        crossing.azimuth =
            static_cast<float>(azimuth_of(std::sin(h7), std::cos(h7), sin_dec1, cos_dec1,
                                          track.sin_latitude, track.cos_latitude));
        if (rising) {
          rising_found = true;
        } else {
          setting_found = true;
        }
        on_crossing(crossing);
      };
      if (changes_sign) {
        const bool rising = v0 < 0 && v2 > 0;
        const bool setting = v0 > 0 && v2 < 0;
        double fraction = 0;
        // A value of exactly 0 at either end of the hour is neither event.
        if (crossing_fraction(v0, v1, v2, fraction) && (rising || setting)) {
          deliver(fraction, rising);
        }
      } else {
        double first = 0;
        double second = 0;
        if (crossing_pair(v0, v1, v2, first, second)) {
          // From above the target: down through it and back up; from below: up and back down.
          deliver(first, v0 < 0);
          deliver(second, v0 > 0);
        }
      }
    }
    v0 = v2;
  }

  if (!rising_found && !setting_found) {
    if (v2 < 0) return EventStatus::kBelowAllDay;
    if (v2 > 0) return EventStatus::kAboveAllDay;
    return EventStatus::kBothFound;
  }
  if (!rising_found) return EventStatus::kNoRising;
  if (!setting_found) return EventStatus::kNoSetting;
  return EventStatus::kBothFound;
}

}  // namespace

bool crossing_pair(double v0, double v1, double v2, double& first, double& second) {
  const double a = 2 * v2 - 4 * v1 + 2 * v0;
  const double b = 4 * v1 - 3 * v0 - v2;
  const double q = b * b - 4 * a * v0;
  // The turning point lies beyond the target when the parabola bends back
  // towards the ends' side (a of v0's sign) and has two real roots.
  if (q <= 0 || a == 0 || (a > 0) != (v0 > 0)) return false;
  const double vertex = -b / (2 * a);
  if (vertex <= 0 || vertex >= 1) return false;
  const double root = std::sqrt(q);
  const double low = (-b - root) / (2 * a);
  const double high = (-b + root) / (2 * a);
  first = low < high ? low : high;
  second = low < high ? high : low;
  return true;
}

bool crossing_fraction(double v0, double v1, double v2, double& fraction) {
  const double a = 2 * v2 - 4 * v1 + 2 * v0;
  const double b = 4 * v1 - 3 * v0 - v2;
  double q = b * b - 4 * a * v0;
  if (q < 0) return false;
  q = std::sqrt(q);
  if (a == 0) {
    // The three values lie on a line: take its root, if it has one.
    if (b == 0) return false;
    fraction = -v0 / b;
    return true;
  }
  fraction = (-b + q) / (2 * a);
  if (fraction > 1 || fraction < 0) fraction = (-b - q) / (2 * a);
  return true;
}

double event_azimuth(double hour_angle, double dec, double latitude) {
  return azimuth_of(std::sin(hour_angle), std::cos(hour_angle), std::sin(dec), std::cos(dec),
                    std::sin(latitude * kDR), std::cos(latitude * kDR));
}

void unwrap_right_ascensions(PositionTable& table) {
  if (table[1].ra <= table[0].ra) table[1].ra = table[1].ra + kFullTurn;
  if (table[2].ra <= table[1].ra) table[2].ra = table[2].ra + kFullTurn;
}

DayTrack track_day(const PositionTable& table, double theta0, double latitude) {
  DayTrack track;
  track.latitude = latitude;
  track.sin_latitude = std::sin(latitude * kDR);
  track.cos_latitude = std::cos(latitude * kDR);
  const auto altitude_sine = [&track](double dec, double hour_angle) {
    return track.sin_latitude * std::sin(dec) +
           track.cos_latitude * std::cos(dec) * std::cos(hour_angle);
  };

  double ra0 = table[0].ra;
  double dec0 = table[0].dec;
  double largest_dec_step = 0;
  double largest_h_step = 0;
  for (int hour = 0; hour < 24; ++hour) {
    const double p = (hour + 1) / 24.0;
    double ra2 = interpolate(table[0].ra, table[1].ra, table[2].ra, p);
    const double dec2 = interpolate(table[0].dec, table[1].dec, table[2].dec, p);
    const double l0 = theta0 + hour * kSiderealPerHour;
    const double l2 = l0 + kSiderealPerHour;
    if (ra2 < ra0) ra2 = ra2 + kFullTurn;
    HourStep& step = track.hours[hour];
    step.h0 = l0 - ra0;
    step.h2 = l2 - ra2;
    step.dec1 = (dec2 + dec0) / 2;
    largest_dec_step = std::max(largest_dec_step, std::fabs(dec2 - dec0));
    largest_h_step = std::max(largest_h_step, std::fabs(step.h2 - step.h0));
    if (hour == 0) track.altitude0 = altitude_sine(dec0, step.h0);
    step.altitude2 = altitude_sine(dec2, step.h2);
    ra0 = ra2;
    dec0 = dec2;
  }
  track.middle_bound = middle_value_bound(largest_dec_step, largest_h_step, track.cos_latitude);
  return track;
}

EventStatus search_crossings(const DayTrack& track, double zenith,
                             const std::function<void(const Crossing&)>& on_crossing) {
  return find_crossings(track, zenith, on_crossing);
}

EventStatus search_crossings(const PositionTable& table, double theta0, double latitude,
                             double zenith,
                             const std::function<void(const Crossing&)>& on_crossing) {
  return search_crossings(track_day(table, theta0, latitude), zenith, on_crossing);
}

void search_events(const DayTrack& track, double zenith, EventSearch& search) {
  search.crossings.clear();
  search.status =
      find_crossings(track, zenith, [&search](const Crossing& c) { search.crossings.add(c); });
}

double twilight_zenith(std::int16_t twilight_angle) { return (twilight_angle + 90) * kDR; }

double moon_zenith(double distance) { return (single(90.567f) - single(41.685f) / distance) * kDR; }

}  // namespace varnel::astro
