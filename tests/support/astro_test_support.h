#pragma once
// Helpers of the engine's tests: the inputs of one date at a site.

#include <cstdint>
#include <string>

#include "astro/calendar.h"
#include "astro/compute.h"

namespace varnel::astro::testing {

struct Site {
  double latitude;
  double longitude;
  float zone;
};

// The worked examples' site, 33 deg 49' N, 84 deg 21' W, Eastern standard
// time. Its latitude is the exact 33 + 49/60: the figures of the examples
// come out with it, while the two-decimal 33.82 of a configuration file moves
// the event times by about 1e-4 hour.
inline constexpr Site kAtlanta{33 + 49.0 / 60, -84.35, -5};

// The inputs of one date (month, day, year) at a site, as the driver sets
// them; the day count D is the local midnight that ends the date, formed in
// double.
inline DayInput day_at(const Site& site, std::int64_t month, std::int64_t day, std::int64_t year,
                       std::int16_t twilight_angle = 18) {
  return day_input_at(
      site.latitude, site.longitude, site.zone, twilight_angle,
      julian_day_number(static_cast<std::int32_t>(month), static_cast<std::int32_t>(day),
                        static_cast<std::int32_t>(year)));
}

// The same for a date text (mm-dd-yyyy).
inline DayInput day_at(const Site& site, const std::string& date,
                       std::int16_t twilight_angle = 18) {
  return day_at(site, std::stoll(date.substr(0, 2)), std::stoll(date.substr(3, 2)),
                std::stoll(date.substr(6, 4)), twilight_angle);
}

}  // namespace varnel::astro::testing
