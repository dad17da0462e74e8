#include "astro/calendar.h"

#include <cmath>
#include <cstdint>

namespace varnel::astro {
namespace {

// Every quotient is formed in double and floored.
double floor_quotient(double numerator, double denominator) {
  return std::floor(numerator / denominator);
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

CalendarDate calendar_date_of(std::int32_t julian_day) {
  const std::int64_t j = julian_day;
  const std::int64_t t = 4 * (j - 1721119);
  const auto y = static_cast<std::int64_t>(floor_quotient(double(t - 1), 146097));
  auto d = static_cast<std::int64_t>(floor_quotient(double(t - 146097 * y - 1), 4));
  const auto j3 = static_cast<std::int64_t>(floor_quotient(double(4 * d + 3), 1461));
  d = static_cast<std::int64_t>(floor_quotient(double(4 * d - 1461 * j3 + 3 + 4), 4));
  const auto m = static_cast<std::int64_t>(floor_quotient(double(5 * d - 3), 153));
  const auto day = static_cast<std::int64_t>(floor_quotient(double(5 * d - 153 * m - 3 + 5), 5));
  const std::int64_t year = 100 * y + j3;
  if (m < 10) return {m + 3, day, year};
  return {m - 9, day, year + 1};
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
