#pragma once
// The observer: where the sky is seen from, and how deep the Sun must be
// for twilight to end. The one default and the one check of the twilight
// angle live here.

#include <cstdint>

namespace varnel::astro {

// Astronomical twilight: the Sun 18 degrees below the horizon.
inline constexpr std::int16_t kDefaultTwilightAngle = 18;
// The twilight angles the program accepts, in whole degrees.
inline constexpr int kLeastTwilightAngle = 5;
inline constexpr int kMostTwilightAngle = 25;

constexpr bool twilight_angle_valid(int degrees) {
  return degrees >= kLeastTwilightAngle && degrees <= kMostTwilightAngle;
}

struct Observer {
  double latitude = 0;                                  // degrees, north positive
  double longitude = 0;                                 // degrees, east positive
  std::int16_t twilight_angle = kDefaultTwilightAngle;  // degrees below the horizon
  double elevation = 0;  // metres above sea level (not yet used by the engine)
};

}  // namespace varnel::astro
