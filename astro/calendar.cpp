/*
 * Converts civil dates to and from whole Julian day numbers, which the validity check and the
 * weekday are then derived from. An instant reaches the same day number through its count of days
 * from 1970. julian_date_of stands apart, with its own formula and a fractional result that turns
 * over at noon. No state is shared, so calls may come in any order.
 */
#include "astro/calendar.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace varnel::astro {
namespace {

// Every quotient is formed in double and floored.
double floor_quotient(double numerator, double denominator) {
  return std::floor(numerator / denominator);
}

}  // namespace

// Counts years from March, so a leap day falls at the end of its year and shifts no later month.
// For 2000-01-01, mm is 10 and yy 1999: 693960 + 1 + 36159 + 1721119 + 306 = 2451545.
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

// Undoes julian_day_number by peeling off centuries, then years, then March-based months. Day
// 2451545 gives y 19, j3 99, m 10 and day 1, which the last line turns into January 2000.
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
  // Every field fits 32 bits for a 32-bit day number.
  const auto date = [](std::int64_t yy, std::int64_t mm, std::int64_t dd) {
    return CalendarDate{static_cast<std::int32_t>(yy), static_cast<std::int32_t>(mm),
                        static_cast<std::int32_t>(dd)};
  };
  if (m < 10) return date(year, m + 3, day);
  return date(year + 1, m - 9, day);
}

std::int32_t julian_day_at(std::int64_t instant, std::int64_t offset) {
  const std::int64_t local = instant + offset;
  // Floor division: instants before 1970 count back from the epoch's day.
  std::int64_t days = local / kSecondsPerDay;
  // Division truncates toward zero, so -1 second would otherwise land on 1970-01-01 instead of the
  // day before.
  if (local % kSecondsPerDay < 0) --days;
  return static_cast<std::int32_t>(days + kUnixEpochJulianDay);
}

bool is_valid_date(const CalendarDate& date) {
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  // A day past the month's end comes back as another date: February 30, 2027 returns as March 2.
  return calendar_date_of(julian_day_number(date)) == date;
}

int weekday_of(const CalendarDate& date) {
  // Day number 0 was a Monday.
  const std::int32_t julian_day = julian_day_number(date);
  // The second remainder keeps negative day numbers within 0..6.
  const std::int32_t from_sunday = ((julian_day + 1) % 7 + 7) % 7;
  return from_sunday + 1;
}

std::string iso_date_text(const CalendarDate& date) {
  // Written by hand: this text is made several times for every date of a range.
  const auto digits = [](std::string& out, std::int32_t value, int width) {
    char text[8];
    for (int i = width - 1; i >= 0; --i) {
      // Fills from the last digit backwards, so the value must be non-negative and fit the width;
      // higher digits are dropped.
      text[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    out.append(text, static_cast<std::size_t>(width));
  };
  std::string text;
  text.reserve(24);
  digits(text, date.year, 4);
  text += '-';
  digits(text, date.month, 2);
  text += '-';
  digits(text, date.day, 2);
  return text;
}

double julian_date_of(double year, double month, double day) {
  // Years before 1582 skip the century correction and so count by the Julian calendar.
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
  // Julian dates begin at noon, so a midnight belongs to the previous number: 2000-01-01 gives
  // 2451544.5.
  if (fraction < 0) {
    fraction = fraction + 1;
    j = j - 1;
  }
  return j + fraction;
}

double day_count_at_date_end(std::int32_t julian_day, float zone) {
  // The days since the epoch are counted in whole days first, then widened.
  const std::int32_t days_since_epoch = julian_day - kDayCountEpoch;
  // For 1979-12-31 at zone 6 this is 0 - 0.25 + 1 = 0.75.
  return days_since_epoch - static_cast<double>(zone) / 24 + 1.0;
}

}  // namespace varnel::astro
