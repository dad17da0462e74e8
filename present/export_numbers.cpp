#include "present/export_numbers.h"

#include <cmath>
#include <string>

#include "astro/angles.h"
#include "text/numtext.h"
#include "text/picture.h"

namespace varnel {
namespace {

// ---- The screen's way: number text, rounding, picture, trimmed. ----

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// A number text without its blanks and without a "+" before it: "117.5", "-23.01".
NumberText plain_number(std::string_view text) {
  std::string_view number = trimmed(text);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  std::string out;
  // The number texts write no zero before the point (".5", "-.25").
  const std::size_t sign = !number.empty() && number.front() == '-' ? 1 : 0;
  out += number.substr(0, sign);
  if (number.size() > sign && number[sign] == '.') out += '0';
  out += number.substr(sign);
  return std::string_view(out);
}

std::string rounded(std::string text, int decimals) {
  round_number_text(text, decimals);
  return text;
}

// The field a picture lays the number out in; empty when the layout fails
// (the screen then shows nothing there).
std::string laid_out(char fill, std::string_view number, const FixedPicture& mask) {
  std::string field;
  if (format_picture(fill, number, mask, field) != kPictureOk) return {};
  return field;
}

// ---- Straight from the value. ----

// Writes value's decimal digits at out; returns the end.
char* put_digits(char* out, unsigned value) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

char* put_two_digits(char* out, unsigned value) {
  *out++ = static_cast<char>('0' + value / 10 % 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

template <std::size_t N>
void finish(ShortText<N>& text, const char* end) {
  text.resize(static_cast<std::size_t>(end - text.data()));
}

// The magnitude in units of the last decimal (scale 10 or 100) rounded half
// up the way round_number_text rounds the value's number text; false when
// the value lies too near a midpoint to tell.
//
// The number text is the shortest that reads back to the value, or the value
// rounded to 7 (single) or 16 (double) significant digits: for magnitudes
// below 1000 it differs from the value by less than 6.2e-5 (single: half a
// unit of the 7th digit or of the last binary place) or 1e-13 (double). The
// scaled magnitude is computed exactly for a single (24 + 7 bits) and to
// within 1e-12 for a double. Farther than the guard from a midpoint, the
// text and the value round alike: a text just under a whole unit rounds up
// to it as the value does.
bool rounded_units(double magnitude, double scale, double guard, unsigned& units) {
  const double scaled = magnitude * scale;
  double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= guard) return false;
  if (fraction > 0.5) whole += 1;
  units = static_cast<unsigned>(whole);
  return true;
}

constexpr double kSingleGuard = 1e-3;  // in tenths: ten times 6.2e-5, with room
constexpr double kDoubleGuard = 1e-9;  // in hundredths: far above 1e-11

// One decimal of a non-negative single below limit; false when it cannot tell.
bool tenths(float value, float limit, NumberText& text) {
  if (!(value >= 0 && value < limit)) return false;  // NaN too
  unsigned units = 0;
  if (!rounded_units(value, 10, kSingleGuard, units)) return false;
  char* p = put_digits(text.data(), units / 10);
  *p++ = '.';
  *p++ = static_cast<char>('0' + units % 10);
  finish(text, p);
  return true;
}

}  // namespace

NumberText azimuth_text_by_picture(float degrees) {
  return plain_number(laid_out(' ', rounded(number_text(degrees), 1), "###.#"));
}
NumberText azimuth_text(float degrees) {
  NumberText text;
  // 999.9 and more would round to four integer digits.
  return tenths(degrees, 999.9f, text) ? text : azimuth_text_by_picture(degrees);
}

NumberText age_text_by_picture(float days) {
  return plain_number(laid_out(' ', rounded(number_text(days), 1), "##.#"));
}
NumberText age_text(float days) {
  NumberText text;
  return tenths(days, 99.9f, text) ? text : age_text_by_picture(days);
}

NumberText darkness_text_by_picture(float hours) {
  return plain_number(rounded(number_text(hours), 1));
}
NumberText darkness_text(float hours) {
  NumberText text;
  return tenths(hours, 999.9f, text) ? text : darkness_text_by_picture(hours);
}

NumberText declination_text_by_picture(double degrees) {
  return plain_number(laid_out(' ', rounded(number_text(degrees), 2), "+##.##"));
}
NumberText declination_text(double degrees) {
  unsigned units = 0;
  // 99.99 and more would round to three integer digits.
  if (!(std::fabs(degrees) < 99.99) ||
      !rounded_units(std::fabs(degrees), 100, kDoubleGuard, units)) {
    return declination_text_by_picture(degrees);
  }
  NumberText text;
  char* p = text.data();
  // The number text of any negative value has its "-", also when it rounds to 0.00.
  if (degrees < 0) *p++ = '-';
  p = put_digits(p, units / 100);
  *p++ = '.';
  p = put_two_digits(p, units % 100);
  finish(text, p);
  return text;
}

NumberText colongitude_text_by_picture(double degrees) {
  return plain_number(laid_out(' ', number_text(degrees), "###"));
}
NumberText colongitude_text(double degrees) {
  // The picture drops the fraction of the 16-digit text, which reads the
  // next whole degree only when the value is within 1e-13 below it. Below
  // 0.01 the text can be too long for the picture (which then fails).
  if (!(degrees == 0 || (degrees >= 0.01 && degrees < 999))) {
    return colongitude_text_by_picture(degrees);
  }
  const double whole = std::floor(degrees);
  if (degrees - whole >= 1 - kDoubleGuard) return colongitude_text_by_picture(degrees);
  NumberText text;
  finish(text, put_digits(text.data(), static_cast<unsigned>(whole)));
  return text;
}

NumberText clock_text_by_picture(float hours) {
  const std::string hour_field = laid_out(' ', number_text(std::floor(hours)), "##");
  const std::string minute_field = laid_out('0', number_text(astro::whole_minutes_of(hours)), "##");
  if (hour_field.empty() || minute_field.empty()) return {};
  std::string text(trimmed(hour_field));
  text += ':';
  text += minute_field;
  return std::string_view(text);
}
NumberText clock_text(float hours) {
  if (!(hours >= 0 && hours < 100)) return clock_text_by_picture(hours);
  NumberText text;
  char* p = put_digits(text.data(), static_cast<unsigned>(std::floor(hours)));
  *p++ = ':';
  p = put_two_digits(p, static_cast<unsigned>(astro::whole_minutes_of(hours)));
  finish(text, p);
  return text;
}

NumberText equation_text_by_picture(float minutes) {
  std::string minutes_text = number_text(std::trunc(minutes));
  if (minutes_text == " 0" && minutes < 0) minutes_text = "-0";
  if (minutes_text.size() < 3) minutes_text.insert(0, 3 - minutes_text.size(), ' ');
  const std::string minutes_field = laid_out(' ', minutes_text, "###");
  const std::string seconds_text = number_text(astro::whole_minutes_of(minutes));
  const std::string seconds_field = laid_out('0', trimmed(seconds_text), "##");
  if (minutes_field.empty() || seconds_field.empty()) return {};
  std::string text(trimmed(minutes_field));
  text += "m ";
  text += seconds_field;
  text += 's';
  return std::string_view(text);
}
NumberText equation_text(float minutes) {
  if (!(std::fabs(minutes) < 100)) return equation_text_by_picture(minutes);
  NumberText text;
  char* p = text.data();
  if (minutes < 0) *p++ = '-';
  p = put_digits(p, static_cast<unsigned>(std::fabs(std::trunc(minutes))));
  *p++ = 'm';
  *p++ = ' ';
  p = put_two_digits(p, static_cast<unsigned>(astro::whole_minutes_of(minutes)));
  *p++ = 's';
  finish(text, p);
  return text;
}

}  // namespace varnel
