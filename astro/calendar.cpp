#include "astro/calendar.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel::astro {
namespace {

// Every quotient is formed in double and floored.
double floor_quotient(double numerator, double denominator) {
  return std::floor(numerator / denominator);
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

std::int32_t julian_day_number(std::int32_t m, std::int32_t d, std::int32_t y) {
  std::int32_t mm = 0;
  std::int32_t yy = 0;
  if (m > 2) {
    mm = m - 3;
    yy = y;
  } else {
    mm = m + 9;
    yy = y - 1;
  }
  const auto k = static_cast<std::int32_t>(floor_quotient(yy, 100));
  const std::int32_t ya = yy - 100 * k;

  const double sum = floor_quotient(146097 * k, 4) + d + floor_quotient(1461 * ya, 4) + 1721119 +
                     floor_quotient(153 * mm + 2, 5);
  return static_cast<std::int32_t>(std::nearbyint(sum));
}

std::string text_of_julian_day(std::int32_t julian_day) {
  // 64-bit products: the same figures as 32-bit ones over every accepted day
  // number, and no overflow for a day number far outside it.
  const std::int64_t j = julian_day;
  const std::int64_t t = 4 * (j - 1721119);
  const auto y = static_cast<std::int64_t>(floor_quotient(double(t - 1), 146097));
  auto d = static_cast<std::int64_t>(floor_quotient(double(t - 146097 * y - 1), 4));
  const auto j3 = static_cast<std::int64_t>(floor_quotient(double(4 * d + 3), 1461));
  d = static_cast<std::int64_t>(floor_quotient(double(4 * d - 1461 * j3 + 3 + 4), 4));
  const auto m = static_cast<std::int64_t>(floor_quotient(double(5 * d - 3), 153));
  const auto day = static_cast<std::int64_t>(floor_quotient(double(5 * d - 153 * m - 3 + 5), 5));
  std::int64_t year = 100 * y + j3;
  std::int64_t month = 0;
  if (m < 10) {
    month = m + 3;
  } else {
    month = m - 9;
    year = year + 1;
  }

  // The year as a number with its sign place (a blank when not negative),
  // of which the last four characters are kept.
  char year_text[24];
  year_text[0] = year < 0 ? '-' : ' ';
  const char* const year_end =
      std::to_chars(year_text + 1, year_text + sizeof year_text, year < 0 ? -year : year).ptr;
  const char* const year_start = year_end - year_text > 4 ? year_end - 4 : year_text;

  std::string text;
  text.reserve(10);
  append_two_digits(text, month);
  text += '-';
  append_two_digits(text, day);
  text += '-';
  text.append(year_start, static_cast<std::size_t>(year_end - year_start));
  return text;
}

double julian_date_of(double year, double month, double day) {
  const double g = year < 1582 ? 0.0 : 1.0;
  const double whole_day = std::floor(day);
  double fraction = day - whole_day - 0.5;
  const double a = -std::floor(7 * (std::floor((month + 9) / 12) + year) / 4);
  double b = 0.0;
  if (g != 0.0) {
    const double s = month - 9 > 0 ? 1.0 : (month - 9 < 0 ? -1.0 : 0.0);
    b = std::floor(std::floor(std::fabs(month - 9) / 7) * s + year);
    b = -std::floor((std::floor(b / 100) * 3 + 3) / 4);
  }
  double j = std::floor(275 * month / 9) + a + whole_day + g * b;
  j = j + 1721027 + 2 * g + 367 * year;
  if (fraction < 0) {
    fraction = fraction + 1;
    j = j - 1;
  }
  return j + fraction;
}

double day_count_at_date_end(std::int32_t julian_day, float zone) {
  // The days since the epoch are counted in whole days first, then widened.
  const std::int32_t days_since_epoch = julian_day - kDayCountEpoch;
  return days_since_epoch - static_cast<double>(zone) / 24 + 1.0;
}

}  // namespace varnel::astro
