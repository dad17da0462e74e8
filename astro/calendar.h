#pragma once
// Julian day numbers and calendar dates (their texts, mm-dd-yyyy, are
// present/date_text.h).

#include <cstdint>

namespace varnel::astro {

inline constexpr std::int32_t kDayCountEpoch = 2444239;  // day number of 1979-12-31
inline constexpr double kJ2000 = 2451545.0;

// The Julian day number of a calendar date (month, day, year; months and
// days outside their range count on into the next ones). Every quotient is
// formed in double and floored.
std::int32_t julian_day_number(std::int32_t month, std::int32_t day, std::int32_t year);
struct CalendarDate {
  std::int64_t month;
  std::int64_t day;
  std::int64_t year;
};
// The calendar date of a Julian day number. Every quotient is formed in
// double and floored; 64-bit products give the same figures as 32-bit ones
// over every accepted day number, and no overflow for one far outside it.
CalendarDate calendar_date_of(std::int32_t julian_day);
double julian_date_of(double year, double month, double day);

// The day count D of a date: the instant for which the Moon's age, phase and
// colongitude are given, in days from 1980 January 0.0 UT. It is the local
// midnight that ends the date (julian_day) on a clock zone hours ahead of UT.
double day_count_at_date_end(std::int32_t julian_day, float zone);

}  // namespace varnel::astro
