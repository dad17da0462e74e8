#pragma once
// Decimal texts of numbers, written and read the way the program shows and
// stores them everywhere.
//
// number_text: a blank before a non-negative value or "-" before a negative one;
// the fewest significant digits that read back to the same value, but at
// most 7 for a single and 16 for a double (correctly rounded to that many
// when more would be needed); never an exponent; no leading zero before the
// point (".9", "-.25"); no trailing zeros and no final point.
//
// text_value: the value of a text. Blanks anywhere are skipped; then an
// optional sign, digits, an optional point and digits, an optional exponent
// written with D or E; reading stops at the first other character; a text
// with no number is 0.

#include <string>
#include <string_view>

namespace varnel {

std::string number_text(float value);
std::string number_text(double value);

// number_text without the leading blank of a non-negative value (the form of the
// configuration file: 33.82,-84.35,-5,1,3).
std::string number_text_bare(float value);
std::string number_text_bare(double value);

double text_value(std::string_view text);

}  // namespace varnel
