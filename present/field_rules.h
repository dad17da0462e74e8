#pragma once
// Value rules of the results fields that every output of a day shares (the
// results screen, the kept texts, the exports), defined once in fields.cpp.

#include <string_view>

namespace varnel {

// The name of the Moon's phase by whole degrees of the phase angle.
std::string_view phase_name(double phase);

// A colongitude below this shows as 0 (the picture has no decimals: the
// fraction is dropped, not rounded).
inline constexpr double kSmallestColongitudeText = 0.001;

}  // namespace varnel
