#include "text/numtext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace varnel {
namespace {

// Room for the longest text: a sign, a point, the zeros of the smallest
// double (about 324) and 16 digits, or the digits and zeros of the largest.
constexpr std::size_t kMaxNumberText = 400;

// Significant digits and decimal exponent of a finite, non-zero magnitude:
// value = 0.d1d2d3... x 10^(point), digits without leading or trailing zeros.
struct Digits {
  char digits[24];
  int count = 0;
  int point = 0;
};

// The digits of a scientific text and its exponent, as to_chars writes it
// for a positive value: "d", then "." and more digits when there are any,
// then "e", a sign and two or three exponent digits.
void read_scientific(const char* text, const char* end, Digits& out) {
  const char* e = end - 4;  // "e" stands at least four from the end
  while (*e != 'e') --e;
  out.digits[0] = text[0];
  int count = 1;
  for (const char* p = text + 2; p < e; ++p) out.digits[count++] = *p;
  int exponent = 0;
  for (const char* p = e + 2; p != end; ++p) exponent = exponent * 10 + (*p - '0');
  out.point = (e[1] == '-' ? -exponent : exponent) + 1;
  while (count > 1 && out.digits[count - 1] == '0') --count;
  out.count = count;
}

// The shortest digits rounded to max_digits (fewer than they have), half
// up on the digits; false when they cannot tell: the digit after the last
// kept is their final 5, which may stand for a value just below the half.
bool round_shortest(Digits& d, int max_digits) {
  const char next = d.digits[max_digits];
  if (next == '5' && d.count == max_digits + 1) return false;
  d.count = max_digits;
  if (next >= '5') {
    int i = max_digits - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits[0] = '1';
      d.count = 1;
      ++d.point;
    }
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return true;
}

// The shortest digits that read back to the magnitude, or, when those are
// more than max_digits, the magnitude correctly rounded to max_digits.
//
// The shortest digits S are the closest to the value of their length, so no
// rounding midpoint of max_digits lies strictly between S and the value (it
// would be a text as short and closer, or shorter): rounding S gives the
// value's own rounding, except when S ends on such a midpoint, its digit
// after the last kept being its final 5. Only then is the value rounded
// from its binary form.
template <typename T>
Digits significant_digits(T magnitude, int max_digits) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  Digits out;
  read_scientific(buf, res.ptr, out);
  if (out.count <= max_digits || round_shortest(out, max_digits)) return out;
  res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                      max_digits - 1);
  read_scientific(buf, res.ptr, out);
  return out;
}

// Below these, every whole number of the type is exact and has at most the
// type's digits (7 for a single, 16 for a double).
template <typename T>
constexpr T whole_number_limit() {
  return sizeof(T) == sizeof(float) ? static_cast<T>(1e7) : static_cast<T>(1e15);
}

template <typename T>
std::string format(T value, int max_digits, bool leading_blank) {
  if (!std::isfinite(value) || value == 0) return leading_blank ? " 0" : "0";
  char text[kMaxNumberText];
  std::size_t size = 0;
  if (value < 0) {
    text[size++] = '-';
  } else if (leading_blank) {
    text[size++] = ' ';
  }
  const T magnitude = std::fabs(value);
  if (magnitude < whole_number_limit<T>() && magnitude == std::trunc(magnitude)) {
    // A whole number this small is exact and has no more digits than allowed,
    // and no shorter text reads back to it: its digits are its own.
    char digits[24];
    const auto res =
        std::to_chars(digits, digits + sizeof digits, static_cast<long long>(magnitude));
    for (const char* p = digits; p != res.ptr; ++p) text[size++] = *p;
    return std::string(text, size);
  }
  const Digits d = significant_digits(magnitude, max_digits);
  const int n = d.count;
  auto put_digits = [&](int from, int to) {
    for (int i = from; i < to; ++i) text[size++] = d.digits[i];
  };
  auto put_zeros = [&](int count) {
    for (int i = 0; i < count; ++i) text[size++] = '0';
  };
  if (d.point <= 0) {
    text[size++] = '.';
    put_zeros(-d.point);
    put_digits(0, n);
  } else if (d.point >= n) {
    put_digits(0, n);
    put_zeros(d.point - n);
  } else {
    put_digits(0, d.point);
    text[size++] = '.';
    put_digits(d.point, n);
  }
  return std::string(text, size);
}

}  // namespace

std::string number_text(float value) { return format(value, 7, true); }
std::string number_text(double value) { return format(value, 16, true); }
std::string number_text_bare(float value) { return format(value, 7, false); }
std::string number_text_bare(double value) { return format(value, 16, false); }

double text_value(std::string_view text) {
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
    mantissa = take_digits() || mantissa;
  }
  if (!mantissa) return 0.0;
  skip_blanks();
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::string exponent = "e";
    std::size_t save = i++;
    skip_blanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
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
    const bool underflow =
        e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    value = underflow ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

}  // namespace varnel
