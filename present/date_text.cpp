#include "present/date_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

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

// The value's digits (after a "-" when negative), zeros put before them up
// to two characters.
void append_two_digits(std::string& text, std::int64_t value) {
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < 2) text.append(2 - length, '0');
  text.append(digits, length);
}

}  // namespace

std::int32_t julian_day_of_text(std::string_view date_text) {
  return astro::julian_day_number(field_integer(date_text, 0, 2), field_integer(date_text, 3, 2),
                                  field_integer(date_text, 6, 4));
}

std::string text_of_julian_day(std::int32_t julian_day) {
  const astro::CalendarDate date = astro::calendar_date_of(julian_day);
  const std::int64_t year = date.year;

  // The year as a number with its sign place (a blank when not negative),
  // of which the last four characters are kept.
  char year_text[24];
  year_text[0] = year < 0 ? '-' : ' ';
  const char* const year_end =
      std::to_chars(year_text + 1, year_text + sizeof year_text, year < 0 ? -year : year).ptr;
  const char* const year_start = year_end - year_text > 4 ? year_end - 4 : year_text;

  std::string text;
  text.reserve(10);
  append_two_digits(text, date.month);
  text += '-';
  append_two_digits(text, date.day);
  text += '-';
  text.append(year_start, static_cast<std::size_t>(year_end - year_start));
  return text;
}

}  // namespace varnel
