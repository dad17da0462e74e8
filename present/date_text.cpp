#include "present/date_text.h"

#include <cmath>

#include "astro/calendar.h"
#include "text/numtext.h"

namespace varnel {
namespace {

// A field of at most four characters cannot name a real date beyond this;
// the clamp keeps every 32-bit product defined (an exponent such as "9E99"
// would otherwise overflow).
constexpr double kFieldLimit = 999999.0;

std::int32_t field_integer(std::string_view text, std::size_t first, std::size_t length) {
  const std::string_view field =
      first < text.size() ? text.substr(first, length) : std::string_view{};
  double value = text_value(field);
  if (!(value >= -kFieldLimit)) value = -kFieldLimit;  // also catches NaN
  if (value > kFieldLimit) value = kFieldLimit;
  // Nearest integer, a half going to the even neighbour.
  return static_cast<std::int32_t>(std::nearbyint(value));
}

}  // namespace

std::int32_t julian_day_of_text(std::string_view date_text) {
  return astro::julian_day_number(field_integer(date_text, 0, 2), field_integer(date_text, 3, 2),
                                  field_integer(date_text, 6, 4));
}

}  // namespace varnel
