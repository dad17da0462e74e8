#pragma once
// English month and weekday names, and the weekday of a Gregorian date.

#include <cstdint>
#include <string>

namespace varnel {

// Full month name, "" when month is not 1..12.
std::string month_name(std::int16_t month);
// Full weekday name (1 = Sunday ... 7 = Saturday), "" when out of range.
std::string day_name(std::int16_t weekday_number);
// Weekday number of a date (1 = Sunday), for the valid dates of years
// 1800..2200. A month outside 1..12 gives 0.
std::int16_t weekday(std::int16_t month, std::int16_t day, std::int16_t year);

}  // namespace varnel
