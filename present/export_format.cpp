/*
 * Writes numbers and site coordinates as text with std::to_chars, which ignores the locale; both
 * site texts round through export_site_degrees first, so they agree on the place.
 */
#include "present/export_format.h"

#include <charconv>
#include <cmath>

namespace varnel {

std::string export_number(double value) {
  char buffer[64];
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

double export_site_degrees(double degrees) {
  const double rounded = std::round(degrees * 1e4) / 1e4;
  // -0.00001 rounds to -0.0, which equals 0 and so comes back as 0.0.
  return rounded == 0 ? 0.0 : rounded;  // never "-0"
}

std::string export_site_number(double degrees) {
  // Fixed notation: the shortest text of 0.0001 would be "1e-04".
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, export_site_degrees(degrees),
                               std::chars_format::fixed);
  return std::string(buffer, r.ptr);
}

std::string site_location_text(double latitude, double longitude) {
  // Four decimals always ("74.0060"), a point whatever the locale.
  const auto degrees = [](double value, char positive, char negative) {
    const double rounded = export_site_degrees(value);
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, std::fabs(rounded),
                                   std::chars_format::fixed, 4)
                         .ptr;
    // The letter stands for the sign that fabs drops; testing the rounded value makes -0.00001
    // read N, not S.
    return std::string(digits, end) + "\u00b0 " + (rounded < 0 ? negative : positive);
  };
  return degrees(latitude, 'N', 'S') + ", " + degrees(longitude, 'E', 'W');
}

}  // namespace varnel
