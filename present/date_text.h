#pragma once
// Date texts (mm-dd-yyyy) and Julian day numbers, both ways.

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel {

// Each field (month: characters 1-2, day: 4-5, year: 7-10) is read as
// text_value reads a number (blanks skipped, reading stops at the first
// character that is not part of a number, no number is 0), limited to
// +-999999 and rounded to the nearest integer, a half to even; missing
// fields are 0.
std::int32_t julian_day_of_text(std::string_view date_text);

// The date of a Julian day number as mm-dd-yyyy: month and day of at least
// two digits (zeros before them), the year as a number with a sign place
// (a blank when it is not negative) of which the last four characters are
// kept, so 999 is " 999".
std::string text_of_julian_day(std::int32_t julian_day);

}  // namespace varnel
