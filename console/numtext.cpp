/*
 * Converts numbers to plain decimal text and text back to numbers. The four writers share one
 * template and differ in the digit limit and in whether a non-negative number gets a leading
 * blank. Reading goes the other way in textvalue, which gathers the accepted characters into a
 * clean string before parsing it. No state is kept between calls.
 */
#include "console/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace varnel {
namespace {

// Significant digits and decimal exponent of a finite, non-zero magnitude:
// value = 0.d1d2d3... x 10^(point), digits without leading or trailing zeros.
struct Digits {
  std::string digits;
  int point = 0;
};

// Takes the shortest text that reads back as the same value, then splits it: 1234.5 is written
// 1.2345e+03, giving digits "12345" and point 4.
template <typename T>
Digits significant_digits(T magnitude, int max_digits) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  std::string text(buf, res.ptr);
  auto count_digits = [](const std::string& s) {
    std::size_t e = s.find('e');
    std::size_t n = 0;
    for (std::size_t i = 0; i < e; ++i) n += (s[i] >= '0' && s[i] <= '9');
    return static_cast<int>(n);
  };
  // Rounds again from the value itself, not from the longer text. With a limit of 16,
  // 0.30000000000000004 becomes 3.000000000000000e-01, and trimming the zeros leaves "3".
  if (count_digits(text) > max_digits) {
    res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                        max_digits - 1);
    text.assign(buf, res.ptr);
  }
  Digits out;
  std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] >= '0' && text[i] <= '9') out.digits += text[i];
  }
  int exponent = std::atoi(text.c_str() + e + 1);
  out.point = exponent + 1;
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

template <typename T>
std::string format(T value, int max_digits, bool leading_blank) {
  // Zero has no leading digit to place, and infinities and NaN have no digits at all, so they are
  // all written as 0.
  if (!std::isfinite(value) || value == 0) return leading_blank ? " 0" : "0";
  std::string out;
  if (value < 0) {
    out = "-";
  } else if (leading_blank) {
    out = " ";
  }
  Digits d = significant_digits(std::fabs(value), max_digits);
  const int n = static_cast<int>(d.digits.size());
  // The point falls before, after or inside the digits: 0.05 gives ".05", 100 gives "100" and
  // 1234.5 gives "1234.5". Exponent form is never written, so large values become long runs of
  // zeros.
  if (d.point <= 0) {
    out += '.';
    out.append(static_cast<std::size_t>(-d.point), '0');
    out += d.digits;
  } else if (d.point >= n) {
    out += d.digits;
    out.append(static_cast<std::size_t>(d.point - n), '0');
  } else {
    out += d.digits.substr(0, static_cast<std::size_t>(d.point));
    out += '.';
    out += d.digits.substr(static_cast<std::size_t>(d.point));
  }
  return out;
}

}  // namespace

std::string numtext(float value) { return format(value, 7, true); }
std::string numtext(double value) { return format(value, 16, true); }
std::string numtext_bare(float value) { return format(value, 7, false); }
std::string numtext_bare(double value) { return format(value, 16, false); }

// Reads the longest usable number at the start and ignores what follows: "12abc" gives 12 and
// "abc" gives 0. Blanks are skipped even between digits, so "1 2.5" gives 12.5.
double textvalue(std::string_view text) {
  std::string number;
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  auto take_digits = [&] {
    bool any = false;
    for (skip_blanks(); i < text.size() && text[i] >= '0' && text[i] <= '9'; skip_blanks()) {
      number += text[i++];
      any = true;
    }
    return any;
  };
  skip_blanks();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool mantissa = take_digits();
  skip_blanks();
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    // take_digits() has to stand first: with mantissa already true, the other order would skip the
    // call and lose the decimals of "12.5".
    mantissa = take_digits() || mantissa;
  }
  if (!mantissa) return 0.0;
  skip_blanks();
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    std::size_t save = i++;
    skip_blanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    // take_digits() appends to number, so the mantissa is set aside while the exponent's digits
    // are gathered. "1D2" becomes "1e2", and "1E" without digits stays "1".
    std::string before = number;
    number.clear();
    if (take_digits()) {
      number = before + exponent + number;
    } else {
      number = before;
      i = save;
    }
  }
  // from_chars reads the C form whatever the locale (a decimal comma locale
  // would make strtod stop at the point). It takes no leading "+".
  std::string_view digits = number;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  double value = 0.0;
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large saturates; a large negative exponent is an underflow to 0.
    const std::size_t e = digits.find_first_of("eE");
    const bool underflow = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    value = underflow ? 0.0 : std::numeric_limits<double>::infinity();
  }
  // The sign is applied last, so "-1e400" gives minus infinity.
  return negative ? -value : value;
}

}  // namespace varnel
