#pragma once
// Numeric constants shared by the Sun and Moon theories and the searches.

#include <cmath>

namespace varnel::astro {

// A coefficient held in single precision: the float nearest to the decimal,
// widened to double (0.39785 is used as 0.39785000681877136).
constexpr double single(float value) { return static_cast<double>(value); }

inline constexpr double kDR = 0.0174532925;     // radians per degree, as the theories use it
inline constexpr double kFullTurn = 6.2831853;  // radians in a turn, as the theories use it

inline double pi() { return 4 * std::atan(1.0); }
// Degrees per radian at full precision (the sines of sun_ecliptic_longitude and
// moon_ecliptic_longitude).
inline double degrees_per_radian() { return 45 / std::atan(1.0); }

}  // namespace varnel::astro
