#include "astro/search.h"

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

// The search of search_crossings with the caller's handler called directly.
template <typename OnCrossing>
EventStatus find_crossings(const DayTrack& track, double zenith, OnCrossing&& on_crossing) {
  const double cos_zenith = std::cos(zenith);
  bool rising_found = false;
  bool setting_found = false;

  double v0 = track.altitude0 - cos_zenith;
  double v2 = 0;
  for (int hour = 0; hour < 24; ++hour) {
    const HourStep& step = track.hours[hour];
    v2 = step.altitude2 - cos_zenith;

    if (sign_of(v2) != sign_of(v0)) {
      const double h1 = (step.h2 + step.h0) / 2;
      const double sin_dec1 = std::sin(step.dec1);
      const double cos_dec1 = std::cos(step.dec1);
      const double v1 =
          track.sin_latitude * sin_dec1 + track.cos_latitude * cos_dec1 * std::cos(h1) - cos_zenith;
      const bool rising = v0 < 0 && v2 > 0;
      const bool setting = v0 > 0 && v2 < 0;
      double fraction = 0;
      // A value of exactly 0 at either end of the hour is neither event.
      if (crossing_fraction(v0, v1, v2, fraction) && (rising || setting)) {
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
    if (hour == 0) track.altitude0 = altitude_sine(dec0, step.h0);
    step.altitude2 = altitude_sine(dec2, step.h2);
    ra0 = ra2;
    dec0 = dec2;
  }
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
