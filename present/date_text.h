#pragma once
// Reading a date text (mm-dd-yyyy) as a Julian day number.

#include <cstdint>
#include <string_view>

namespace varnel {

// Each field (month: characters 1-2, day: 4-5, year: 7-10) is read as
// text_value reads a number (blanks skipped, reading stops at the first
// character that is not part of a number, no number is 0), limited to
// +-999999 and rounded to the nearest integer, a half to even; missing
// fields are 0.
// The issues call this `datetojd`.
std::int32_t julian_day_of_text(std::string_view date_text);

}  // namespace varnel
