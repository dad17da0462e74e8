#pragma once
// The civil (Gregorian) date and its conversions: Julian day numbers, days
// from 1970-01-01, the weekday and the ISO text. The classic mm-dd-yyyy
// texts are present/date_text.h. Every other layer passes dates as this
// value; a text is read or written only where a date enters or leaves.

#include <cstdint>
#include <string>

namespace varnel::astro {

inline constexpr std::int32_t kDayCountEpoch = 2444239;  // day number of 1979-12-31
inline constexpr double kJ2000 = 2451545.0;

// A date of the proleptic Gregorian calendar.
struct CalendarDate {
  std::int32_t year = 2000, month = 1, day = 1;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The Julian day number of a calendar date (month, day, year; months and
// days outside their range count on into the next ones). Every quotient is
// formed in double and floored.
std::int32_t julian_day_number(std::int32_t month, std::int32_t day, std::int32_t year);
inline std::int32_t julian_day_number(const CalendarDate& date) {
  return julian_day_number(date.month, date.day, date.year);
}
// The calendar date of a Julian day number. Every quotient is formed in
// double and floored; 64-bit products give the same figures as 32-bit ones
// over every accepted day number, and no overflow for one far outside it.
CalendarDate calendar_date_of(std::int32_t julian_day);
double julian_date_of(double year, double month, double day);

// The Julian day number of 1970-01-01.
inline constexpr std::int32_t kUnixEpochJulianDay = 2440588;
inline constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 (negative before), and back.
inline std::int64_t days_since_1970(const CalendarDate& date) {
  return std::int64_t{julian_day_number(date)} - kUnixEpochJulianDay;
}
inline CalendarDate date_of_days_since_1970(std::int64_t days) {
  return calendar_date_of(static_cast<std::int32_t>(days + kUnixEpochJulianDay));
}
// The Julian day number of the civil date that holds the instant (seconds
// from 1970-01-01T00:00Z) at an offset of so many seconds.
std::int32_t julian_day_at(std::int64_t instant, std::int64_t offset);

// True for a date that exists in the calendar (month 1..12, day within it).
bool is_valid_date(const CalendarDate& date);
// 1 = Sunday ... 7 = Saturday.
int weekday_of(const CalendarDate& date);
// "2027-03-14" (a year of four digits).
std::string iso_date_text(const CalendarDate& date);

// The day count D of a date: the instant for which the Moon's age, phase and
// colongitude are given, in days from 1980 January 0.0 UT. It is the local
// midnight that ends the date (julian_day) on a clock zone hours ahead of UT.
double day_count_at_date_end(std::int32_t julian_day, float zone);

}  // namespace varnel::astro
