// A second implementation of the almanac's rules, written apart from the
// program's own code (its own number texts, rounding, picture layout, Sun and
// Moon theories, hourly search and daylight-time rule), run beside the real
// pipeline (prepare_date_fields, compute_day, the results formatter, the printout line
// builders, the one-line output) on dates spread over the whole range at
// sites that reach every day status. Every kept text, the one line of switch N,
// the printout lines and the characters and colours of the value rows of the
// results screen must agree.
//

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "driver/day.h"
#include "driver/dst.h"
#include "driver/run_state.h"
#include "present/date_text.h"
#include "present/oneline.h"
#include "present/printout.h"
#include "present/records.h"
#include "present/results.h"
#include "presenter_fixture.h"
#include "screen/screen.h"
#include "screen/text_console.h"
#include "screen/video_memory.h"
#include "tests/support/astro_test_support.h"

namespace varnel {
namespace {

// ---------------------------------------------------------------------------
// The second implementation.
namespace second {

// A float constant widened to double is not the double with the same decimal digits. The
// difference reaches texts of up to sixteen digits, so coefficients marked with f must stay single
// and pass through here.
double sgl(float f) { return static_cast<double>(f); }
// These are shortened values, good to about ten and eight digits, not full-precision ones. The
// texts are compared character by character, so replacing them with exact constants could shift a
// last digit. pi() and deg_per_rad() give the full-precision values for the places that use those.
constexpr double kDR = 0.0174532925;
constexpr double kTurn = 6.2831853;
double pi() { return 4 * std::atan(1.0); }
double deg_per_rad() { return 45 / std::atan(1.0); }

// Calendar.
struct Ymd {
  // The order is month, day, year, and the brace initialisation in text_of_julian_day depends on
  // it.
  int month, day, year;
};
// The calendar through the standard library's civil calendar, not the
// program's day-number formulas: the Julian day number 2440588 is 1970-01-01.
constexpr std::int32_t kJulianDayOf1970 = 2440588;
// Returns the date as numbers, in spite of its name. The day number is turned into days since
// 1970-01-01: 2444240 - 2440588 = 3652, which is 1980-01-01.
Ymd text_of_julian_day(std::int32_t j) {
  const std::chrono::year_month_day date{
      std::chrono::sys_days{std::chrono::days{j - kJulianDayOf1970}}};
  return {static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(date.year())};
}
// The Julian date of a calendar day and its fraction (Gregorian dates only,
// which is the program's whole range): 0h UT of a date is its day number - 0.5.
double julian_date_of(double y, double m, double d) {
  // The library's date takes whole days only, so the fraction is set aside and added back at the
  // end. For 2000-01-01 the count is 10957, and 10957 + 2440587.5 = 2451544.5.
  const double whole_day = std::floor(d);
  const std::chrono::sys_days date{std::chrono::year{static_cast<int>(y)} /
                                   std::chrono::month{static_cast<unsigned>(m)} /
                                   std::chrono::day{static_cast<unsigned>(whole_day)}};
  return static_cast<double>(date.time_since_epoch().count()) + (kJulianDayOf1970 - 0.5) +
         (d - whole_day);
}
// Returns 1 for Sunday to 7 for Saturday. The leap days of earlier years are counted from year -
// 1, and that of the year itself enters through day_of_year. For 2000-01-01 the count is 730000 +
// 499 - 19 + 4 + 1 = 730485, and (730485 + 6) % 7 + 1 = 7, a Saturday.
int weekday(int month, int day, int year) {
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  const long day_of_year = before[month - 1] + day + (leap && month > 2 ? 1 : 0);
  const long count =
      365L * year + (year - 1) / 4 - (year - 1) / 100 + (year - 1) / 400 + day_of_year;
  return static_cast<int>((count + 6) % 7) + 1;
}
// The n-th Sunday of a month (n = 1, 2 ...).
int nth_sunday(int month, int year, int n) {
  int seen = 0;
  for (int d = 1; d <= 31; ++d) {
    if (weekday(month, d, year) == 1 && ++seen == n) return d;
  }
  return 0;
}
// Starts from the 31st whatever the month, so it is right only for months of 31 days. Its one
// caller asks for October.
int last_sunday(int month, int year) {
  for (int d = 31; d >= 1; --d) {
    if (weekday(month, d, year) == 1) return d;
  }
  return 0;
}
// The starting Sunday already counts as daylight time and the ending Sunday no longer does. In
// 2006 the period runs from April 2 to October 28, and in 2007 from March 11 to November 3. The
// rule is applied to every year of the range, however early.
bool daylight(int month, int day, int year) {
  if (year < 2007) {
    if (month == 4) return day >= nth_sunday(4, year, 1);
    if (month == 10) return day < last_sunday(10, year);
    return month > 4 && month < 10;
  }
  if (month == 3) return day >= nth_sunday(3, year, 2);
  if (month == 11) return day < nth_sunday(11, year, 1);
  return month > 3 && month < 11;
}
std::string month_name(int m) {
  static const char* names[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
  return names[m - 1];
}
std::string day_name(int w) {
  static const char* names[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
  return names[w - 1];
}

// Number texts: the value rounded to 7 (single) or 16 (double) significant
// digits by the C library, trailing zeros dropped, no exponent, a blank sign
// place for a value that is not negative.
std::string number_text(double v, int digits, bool sign_place = true) {
  // The C library rounds in exponent form, and the digits are then laid out again around the
  // point. 33.82 as a single gives 3.382000e+01, so the digits are "3382" with the point after two
  // of them: " 33.82". For 0.05 the point is -1, which puts one zero after the decimal point: "
  // .05". No zero is written before the point.
  const std::string sign = v < 0 ? "-" : (sign_place ? " " : "");
  if (v == 0) return sign + "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(v));
  const char* e = std::strchr(buf, 'e');
  std::string mantissa;
  for (const char* p = buf; p < e; ++p) {
    if (*p != '.') mantissa += *p;
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int point = std::atoi(e + 1) + 1;
  const int n = static_cast<int>(mantissa.size());
  if (point <= 0) return sign + "." + std::string(-point, '0') + mantissa;
  if (point >= n) return sign + mantissa + std::string(point - n, '0');
  return sign + mantissa.substr(0, point) + "." + mantissa.substr(point);
}
std::string single_text(float v) { return number_text(v, 7); }
std::string double_text(double v) { return number_text(v, 16); }

// Rounds the decimal text, not the number, looking at just the first digit that is dropped: 5 or
// more rounds up, away from zero. A text with too few decimals is filled with zeros.
std::string round_text(std::string t, int decimals) {
  const std::size_t p = t.find('.');
  if (p == std::string::npos) return t + "." + std::string(decimals, '0');
  const std::size_t have = t.size() - p - 1;
  if (have <= static_cast<std::size_t>(decimals)) return t + std::string(decimals - have, '0');
  const char rounding_digit = t[p + 1 + decimals];
  t.resize(p + 1 + decimals);
  if (rounding_digit < '5') return t;
  // Carries leftwards through nines, stepping over the point. " 9.96" to one decimal is cut to "
  // 9.9", both nines become 0, and the blank sign place takes the 1: "10.0". With "-9.96" the
  // minus must stay in front, so the 1 is inserted after it: "-10.0". Without a sign place the
  // text grows at the front.
  for (int i = static_cast<int>(t.size()) - 1;; --i) {
    if (i < 0) return "1" + t;
    if (t[i] == '.') continue;
    if (t[i] == '9') {
      t[i] = '0';
      continue;
    }
    if (t[i] >= '0' && t[i] < '9') {
      ++t[i];
      return t;
    }
    if (t[i] == ' ') {
      t[i] = '1';
      return t;
    }
    return t.insert(i + 1, "1");
  }
}

// The pictures the results use: "#" positions, an optional ".", a leading
// "+", "," grouping; digits right to left, "%" in front on overflow.
std::string picture(char fill, std::string num, const std::string& mask) {
  // Lays a number text into a mask of fixed width. It does not round: digits beyond the mask's
  // decimals are dropped, so callers who want rounding run round_text first.
  if (!num.empty() && num.back() == '.') num.pop_back();
  const bool negative = num.find('-') != std::string::npos;
  const std::size_t mask_point = mask.rfind('.');
  const bool grouping = mask.find(',') != std::string::npos;
  const bool plus = mask[0] == '+';
  std::string field(mask.size(), fill);
  const std::size_t num_point = num.find('.');
  int pos = static_cast<int>(mask.size()) - 1;
  if (mask_point != std::string::npos) {
    field[mask_point] = '.';
    // Once the digits run out, from is moved to the end of the text so that the remaining decimal
    // places become 0.
    std::size_t from = num_point == std::string::npos ? num.size() : num_point + 1;
    for (std::size_t i = mask_point + 1; i < mask.size(); ++i) {
      const bool digit = from < num.size() && std::isdigit(static_cast<unsigned char>(num[from]));
      field[i] = digit ? num[from++] : '0';
      if (!digit) from = num.size();
    }
    pos = static_cast<int>(mask_point) - 1;
  }
  bool overflow = false;
  // Fills places from right to left. When they run out, the first place is turned into "%" and
  // later characters are ignored, so "123" in the mask "##" gives "%3".
  auto put = [&](char c) {
    if (overflow) return;
    if (pos < 0) {
      field[0] = '%';
      overflow = true;
      return;
    }
    field[pos--] = c;
  };
  int placed = 0;
  // Walks back from the point to the first character that is not a digit, which ends it at the
  // sign place. With grouping, a comma goes in before every fourth digit from the right: 2444240
  // becomes "2,444,240".
  for (int i = static_cast<int>(num_point == std::string::npos ? num.size() : num_point) - 1;
       i >= 0 && std::isdigit(static_cast<unsigned char>(num[i])); --i) {
    if (placed > 0 && placed % 3 == 0 && grouping) put(',');
    put(num[i]);
    ++placed;
  }
  // A value below 1 has no digit before its point, so a 0 is put in: " .5" in "##.#" becomes "
  // 0.5". The sign follows the digits and so stands directly in front of them.
  if (placed == 0) put('0');
  if (negative)
    put('-');
  else if (plus)
    put('+');
  return field;
}

// The Sun, the Moon and the search.
double frac_turn(double revolutions) { return (revolutions - std::floor(revolutions)) * kTurn; }
// The result lies above 0 and up to p itself, so an x of 0 comes back as p. The steps are repeated
// additions or subtractions, each rounded, so a single remainder operation could differ in the
// last digits.
double reduce_to_range(double x, double p) {
  while (x >= p) x -= p;
  while (x <= 0) x += p;
  return x;
}
// Cuts the fraction to whole sixtieths without rounding: 5.999 gives 59. The sign is dropped, so
// -3.75 gives 45. The same step turns a fraction of a minute into seconds.
float minutes_of(double x) {
  return static_cast<float>(std::fabs(std::trunc((x - std::trunc(x)) * 60)));
}

struct Pos {
  double ra, dec, dist;
};
// s / sqrt(1 - s * s) inside atan is an arcsine, used twice. The right ascension is the mean
// longitude l plus a correction and is not reduced to one turn, so it may come out negative or
// beyond a full turn. Callers that show it reduce it first.
Pos from_series(double l, double v, double u, double w, double distance_scale) {
  Pos p;
  double s = w / std::sqrt(u - v * v);
  p.ra = l + std::atan(s / std::sqrt(1 - s * s));
  s = v / std::sqrt(u);
  p.dec = std::atan(s / std::sqrt(1 - s * s));
  p.dist = distance_scale * std::sqrt(u);
  return p;
}
// d is counted in days from Julian date 2451545, while t is in centuries and equals 1 at that
// date, so it runs from an epoch one century earlier.
Pos sun(double d) {
  const double t = d / 36525 + 1;
  const double l = frac_turn(sgl(0.779072f) + 0.00273790931 * d);
  const double g = frac_turn(sgl(0.993126f) + 0.0027377785 * d);
  const double v = sgl(0.39785f) * std::sin(l) - sgl(0.01f) * std::sin(l - g) +
                   sgl(0.00333f) * std::sin(l + g) - sgl(0.00021f) * t * std::sin(l) +
                   sgl(0.00004f) * std::sin(2 * g + l);
  const double u = 1 - sgl(0.03349f) * std::cos(g) - sgl(0.00014f) * std::cos(2 * g) +
                   sgl(0.00008f) * t * std::cos(g) - sgl(0.00003f) * std::sin(g);
  const double w = -sgl(0.04129f) * std::sin(2 * l) + sgl(0.03211f) * std::sin(g) +
                   sgl(0.00104f) * std::sin(2 * l - g) - sgl(0.00035f) * std::sin(2 * l + g) -
                   sgl(0.0001f);
  return from_series(l, v, u, w, sgl(1.00021f));
}
Pos moon(double d) {
  const double l = frac_turn(sgl(0.606434f) + 0.03660110129 * d);
  const double m = frac_turn(sgl(0.374897f) + 0.03629164709 * d);
  const double f = frac_turn(sgl(0.259091f) + 0.0367481952 * d);
  const double e = frac_turn(sgl(0.827362f) + 0.03386319198 * d);
  const double n = frac_turn(sgl(0.347343f) - 0.00014709391 * d);
  const double g = frac_turn(sgl(0.993126f) + 0.0027377785 * d);
  // Each term pairs a single-precision amplitude with an angle in radians. v and w are sums of
  // sines, and u is 1 plus a sum of cosines.
  struct Term {
    float c;
    double arg;
  };
  const Term vt[] = {{0.39558f, f + n},
                     {0.082f, f},
                     {0.03257f, m - f - n},
                     {0.01092f, m + f + n},
                     {0.00666f, m - f},
                     {-0.00644f, m + f - 2 * e + n},
                     {-0.00331f, f - 2 * e + n},
                     {-0.00304f, f - 2 * e},
                     {-0.0024f, m - f - 2 * e - n},
                     {0.00226f, m + f},
                     {-0.00108f, m + f - 2 * e},
                     {-0.00079f, f - n},
                     {0.00078f, f + 2 * e + n}};
  const Term ut[] = {{-0.10828f, m},
                     {-0.0188f, m - 2 * e},
                     {-0.01479f, 2 * e},
                     {0.00181f, 2 * m - 2 * e},
                     {-0.00147f, 2 * m},
                     {-0.00105f, 2 * e - g},
                     {-0.00075f, m - 2 * e + g}};
  const Term wt[] = {{0.10478f, m},
                     {-0.04105f, 2 * f + 2 * n},
                     {-0.0213f, m - 2 * e},
                     {-0.01779f, 2 * f + n},
                     {0.01774f, n},
                     {0.00987f, 2 * e},
                     {-0.00338f, m - 2 * f - 2 * n},
                     {-0.00309f, g},
                     {-0.0019f, 2 * f},
                     {-0.00144f, m + n},
                     {-0.00144f, m - 2 * f - n},
                     {-0.00113f, m + 2 * f + 2 * n},
                     {-0.00094f, m - 2 * e + g},
                     {-0.00092f, 2 * m - 2 * e}};
  double v = 0, u = 1, w = 0;
  // The terms are added in table order. Floating-point sums depend on their order, so sorting or
  // regrouping the tables could change the last digits of the texts.
  for (const Term& t : vt) v = v + sgl(t.c) * std::sin(t.arg);
  for (const Term& t : ut) u = u + sgl(t.c) * std::cos(t.arg);
  for (const Term& t : wt) w = w + sgl(t.c) * std::sin(t.arg);
  return from_series(l, v, u, w, sgl(60.40974f));
}
// The sum starts in radians. Dividing by 0.2617993875, the radians in 15 degrees, gives hours, and
// the factor 60 gives minutes. e1 is cut back to single precision after each step, and that
// rounding is part of the result.
float equation_of_time(std::int32_t jd) {
  const double t = (jd - 2415020.0) / 36525;
  const double l = frac_turn(sgl(0.77693f) + 100.0021359 * t);
  const double m = frac_turn(sgl(0.99577f) + 99.99736042 * t);
  const double e = sgl(0.01675104f) - sgl(0.0000418f) * t;
  const double y = std::pow(std::tan((23.452294 - sgl(0.0130125f) * t) * kDR / 2), 2);
  auto e1 = static_cast<float>(y * std::sin(2 * l) - 2 * e * std::sin(m) +
                               4 * e * y * std::sin(m) * std::cos(2 * l));
  e1 = static_cast<float>(e1 - (y * y / 2) * std::sin(4 * l) - 1.25 * (e * e) * std::sin(2 * m));
  e1 = static_cast<float>(e1 / 0.2617993875);
  return static_cast<float>(e1 * 60.0);
}
struct Event {
  bool rising;
  float time, azimuth;
};
// Looks for the moments when a body crosses the given zenith distance on one date. table holds its
// positions at the start, middle and end of the date. Events are appended to the list, so the
// caller empties it first. The result is 0 when both kinds occurred, 1 for no rising, 2 for no
// setting, 3 for below all day and 4 for above all day.
int search(Pos table[3], bool unwrap, double theta0, double latitude, double zenith,
           std::vector<Event>& events) {
  // Right ascension falls back by a full turn when it passes zero. Without this step the
  // interpolation would run backwards through the whole circle. The change is made in the caller's
  // table, so a second search with the same table can pass false.
  if (unwrap) {
    if (table[1].ra <= table[0].ra) table[1].ra += kTurn;
    if (table[2].ra <= table[1].ra) table[2].ra += kTurn;
  }
  // A parabola through the three values: p = 0 gives f0, p = 0.5 gives f0 + a = f1, and p = 1
  // gives f2.
  auto interpolate = [](double f0, double f1, double f2, double p) {
    const double a = f1 - f0, b = f2 - f1 - a;
    return f0 + p * (2 * a + b * (2 * p - 1));
  };
  auto sign = [](double x) { return (x > 0) - (x < 0); };
  const double sp = std::sin(latitude * kDR), cp = std::cos(latitude * kDR), cz = std::cos(zenith);
  // Not an angle: this is the sine of the altitude minus the sine of the wanted one. It is
  // positive above the limit, negative below it and zero at the crossing, and the search needs no
  // more than that.
  auto altitude = [&](double dec, double h) {
    return sp * std::sin(dec) + cp * std::cos(dec) * std::cos(h) - cz;
  };
  double a0 = table[0].ra, d0 = table[0].dec, v0 = 0, v2 = 0;
  bool rose = false, set = false;
  for (int h = 0; h < 24; ++h) {
    const double p = (h + 1) / 24.0;
    double a2 = interpolate(table[0].ra, table[1].ra, table[2].ra, p);
    const double d2 = interpolate(table[0].dec, table[1].dec, table[2].dec, p);
    const double l0 = theta0 + h * 0.2625161680430363, l2 = l0 + 0.2625161680430363;
    if (a2 < a0) a2 += kTurn;
    const double h0 = l0 - a0, h2 = l2 - a2, h1 = (h2 + h0) / 2, d1 = (d2 + d0) / 2;
    // Computed for the first hour alone. After that the value at the end of one hour is carried
    // over as the start of the next, together with a0 and d0, so neighbouring hours share exactly
    // the same end point.
    if (h == 0) v0 = altitude(d0, h0);
    v2 = altitude(d2, h2);
    // The added 0.00833 hours is half a minute, so that cutting the time to whole minutes later
    // amounts to rounding. An event in the last half minute of the date therefore shows as 24:00.
    const auto add_event = [&](double e, bool rising) {
      const double h7 = h0 + e * (h2 - h0);
      const double north = -std::cos(d1) * std::sin(h7);
      const double dn = cp * std::sin(d1) - sp * std::cos(d1) * std::cos(h7);
      // north holds the eastward part and dn the northward part of the direction. atan covers just
      // half the circle, so 180 is added when the body stands south of the east-west line, and a
      // negative angle is brought up by 360.
      double az = std::atan(north / dn) / kDR;
      if (dn < 0) az += 180;
      if (az < 0) az += 360;
      if (az > 360) az -= 360;
      events.push_back(
          {rising, static_cast<float>(h + e + 0.008333333767950535), static_cast<float>(az)});
      (rising ? rose : set) = true;
    };
    if (sign(v2) != sign(v0)) {
      const double v1 = altitude(d1, h1);
      // a and b belong to the parabola a * e * e + b * e + v0 through the values at the start,
      // middle and end of the hour. e runs from 0 to 1 within the hour, so the root outside that
      // range is discarded for the other one.
      const double a = 2 * v2 - 4 * v1 + 2 * v0, b = 4 * v1 - 3 * v0 - v2;
      const double q = b * b - 4 * a * v0;
      const bool rising = v0 < 0 && v2 > 0, setting = v0 > 0 && v2 < 0;
      if (q >= 0 && (rising || setting)) {
        double e = (-b + std::sqrt(q)) / (2 * a);
        if (e > 1 || e < 0) e = (-b - std::sqrt(q)) / (2 * a);
        add_event(e, rising);
      }
    } else if (v0 != 0) {
      // Both ends on one side: the body may still cross and cross back when
      // the parabola's extremum lies inside the hour on the other side.
      const double v1 = altitude(d1, h1);
      const double a = 2 * v2 - 4 * v1 + 2 * v0, b = 4 * v1 - 3 * v0 - v2;
      if (a != 0) {
        const double e_top = -b / (2 * a);
        const double top = v0 + b * e_top + a * e_top * e_top;
        if (e_top > 0 && e_top < 1 && sign(top) == -sign(v0)) {
          // Two crossings in one hour. With v0 = -1, v1 = 1 and v2 = -1, a is -8 and b is 8; the
          // top is 1 at e = 0.5 and the roots are about 0.15 and 0.85. min and max are needed
          // because a negative a swaps the roots. The earlier event must come first, as later ones
          // overwrite earlier texts.
          const double r = std::sqrt(b * b - 4 * a * v0);
          const double e1 = std::min((-b - r) / (2 * a), (-b + r) / (2 * a));
          const double e2 = std::max((-b - r) / (2 * a), (-b + r) / (2 * a));
          add_event(e1, v0 < 0);
          add_event(e2, v0 > 0);
        }
      }
    }
    a0 = a2;
    d0 = d2;
    v0 = v2;
  }
  // With no event at all, the sign at the end of the day tells whether the body stayed above or
  // below the limit.
  if (!rose && !set) return v2 < 0 ? 3 : (v2 > 0 ? 4 : 0);
  return !rose ? 1 : (!set ? 2 : 0);
}

// The texts of one date.
struct Site {
  double latitude, longitude;
  float standard_zone;
  bool daylight_observed, international;
  std::string abbrev;  // of the standard zone, "" for an international one
};

// rows and attrs are indexed by the screen's own row numbers, which start at 1, so entry 0 stays
// unused.
struct Texts {
  std::string morning_twilight_text, evening_twilight_text, sunrise, sunset, moonrise, moonset,
      darkness_hours_text, moon_ra_text, moon_dec_text, sun_ra_text, sun_dec_text, moon_age_text,
      moon_phase_text, sunrise_azimuth_text, sunset_azimuth_text, moonrise_azimuth_text,
      moonset_azimuth_text, colongitude_text, equation_of_time_text;
  std::string nline;
  std::string rows[26];   // columns 11..71 of the results screen rows
  std::string attrs[26];  // for the value cells: "E" (value colour), "7" (text colour), "." (other)
};

// Writes into the 61 columns from 11 to 71, so column 11 is index 0, and characters outside are
// dropped. A later text replaces both character and colour. The mark "." means that the colour of
// that cell is not compared.
class Screen61 {
 public:
  explicit Screen61(Texts& t) : t_(t) {
    for (auto& r : t_.rows) r = std::string(61, ' ');
    for (auto& a : t_.attrs) a = std::string(61, '.');
  }
  void text(int row, int col, const std::string& s, char attr = '.') {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const int c = col + static_cast<int>(i) - 11;
      if (c >= 0 && c < 61) {
        t_.rows[row][c] = s[i];
        t_.attrs[row][c] = attr;
      }
    }
  }
  void value(int row, int col, const std::string& s) { text(row, col, s, 'E'); }

 private:
  Texts& t_;
};

// Has to be drawn before any value, because the notices for a missing rising or setting later
// blank out parts of these labels. Character 248 is the degree sign in the PC character set.
void draw_frame(Screen61& s) {
  const std::string deg(1, static_cast<char>(248));
  s.text(8, 17, "Rises"), s.text(8, 25, ":"), s.text(8, 35, "Azi"), s.text(8, 42, "."),
      s.text(8, 44, deg);
  s.text(8, 47, "Twilight"), s.text(8, 59, ":");
  s.text(10, 18, "Sets"), s.text(10, 25, ":"), s.text(10, 35, "Azi"), s.text(10, 42, "."),
      s.text(10, 44, deg);
  s.text(10, 47, "Twilight"), s.text(10, 59, ":");
  s.text(12, 19, "RA"), s.text(12, 25, ":"), s.text(12, 37, "Hours of darkness");
  s.text(14, 18, "DEC"), s.text(14, 25, "."), s.text(14, 38, "Equation of Time"),
      s.text(14, 59, "m");
  s.text(14, 63, "s");
  s.text(18, 17, "Rises"), s.text(18, 25, ":"), s.text(18, 36, "Azi"), s.text(18, 43, "."),
      s.text(18, 45, deg);
  s.text(18, 49, "Age:"), s.text(18, 59, "Days");
  s.text(20, 18, "Sets"), s.text(20, 25, ":"), s.text(20, 36, "Azi"), s.text(20, 43, "."),
      s.text(20, 45, deg);
  s.text(20, 49, "Colongitude"), s.text(20, 64, deg);
  s.text(22, 19, "RA"), s.text(22, 25, ":"), s.text(22, 32, "DEC"), s.text(22, 39, ".");
}

std::string hours_field(float t) { return picture(' ', single_text(std::floor(t)), "##"); }
std::string minutes_field(float t) { return picture('0', single_text(minutes_of(t)), "##"); }
std::string printout_time(float t) { return hours_field(t) + ":" + minutes_field(t); }
// The form for the one-line output, without padding before the hour: 6:05 here, where
// printout_time gives " 6:05".
std::string plain_time(float t) {
  const float m = minutes_of(t);
  return number_text(std::floor(t), 7, false) + ":" + (m < 10 ? "0" : "") +
         number_text(m, 7, false);
}
std::string azimuth_field(float a) { return picture(' ', round_text(single_text(a), 1), "###.#"); }
// The limits apply to whole degrees and include their upper end: 10.9 is cut to 10 and is still
// New Moon, while 11 is Waxing Crescent. Above 350 the name returns to New Moon.
std::string phase_name(double phase) {
  const double n = std::floor(phase);
  const char* names[] = {"New Moon",       "Waxing Crescent", "First Quarter",
                         "Waxing Gibbous", "Full Moon",       "Waning Gibbous",
                         "Last Quarter",   "Waning Crescent", "New Moon"};
  const double limits[] = {10, 80, 100, 170, 190, 260, 280, 350, 1e9};
  int i = 0;
  while (n > limits[i]) ++i;
  return names[i];
}

// One date as the screen run with a long printout shows and keeps it, with
// the one line of switch N (which names the zone and forms the day count as
// the screen run does).
Texts day(const Site& site, std::int32_t jd, int twilight_angle) {
  Texts t;
  Screen61 screen(t);
  draw_frame(screen);
  const Ymd date = text_of_julian_day(jd);
  float zone = site.standard_zone;
  std::string abbrev = site.abbrev;
  const bool international = site.international;
  // An international site that observes daylight time gets the extra hour on every date, since the
  // American dates do not apply to it. A named zone follows daylight(), and its abbreviation keeps
  // its first and last letters: EST becomes EDT in summer.
  if (international) {
    if (site.daylight_observed) zone = site.standard_zone + 1;
    abbrev.clear();
  } else if (site.daylight_observed) {
    const bool on = daylight(date.month, date.day, date.year);
    zone = on ? site.standard_zone + 1 : site.standard_zone;
    abbrev = abbrev.empty()
                 ? std::string(on ? "D" : "S")
                 : abbrev.substr(0, 1) + (on ? "D" : "S") + abbrev.substr(abbrev.size() - 1);
  }
  // Days up to the local midnight that ends the date. For day 2444240 in zone -5 this is 1 + 5/24
  // + 1, about 2.208.
  const double day_count = double(jd - 2444239) - double(zone) / 24 + 1.0;

  const std::string date_line = day_name(weekday(date.month, date.day, date.year)) + ", " +
                                month_name(date.month) + " " + std::to_string(date.day) + ", " +
                                std::to_string(date.year);
  screen.text(4, 18, date_line, '7');
  screen.text(4, 49, "J.D. ", '7');
  screen.value(4, 54, picture(' ', double_text(jd), "#,###,###"));

  const double ut = -double(zone) / 24;
  // The sidereal time is formed from d0 at 0h Universal Time, with the zone offset entering
  // through its own term. d0 may therefore be moved to local midnight only after theta0 has been
  // taken from it.
  double d0 = julian_date_of(date.year, date.month, date.day) - 2451545.0;
  double s =
      (24110.5 + 8640184.813 * (d0 / 36525) + sgl(86636.6f) * ut + 86400 * (site.longitude / 360)) /
      86400;
  const double theta0 = (s - std::floor(s)) * kTurn;
  d0 += ut;
  // Brings a right ascension into 0 to below 360 degrees, since the series can give values outside
  // one turn.
  auto shown_ra = [](double ra) {
    double x = ra / kDR;
    while (x < 0) x += 360;
    while (x >= 360) x -= 360;
    return x;
  };

  // The Sun.
  Pos sun_table[3] = {sun(d0), sun(d0 + 0.5), sun(d0 + 1)};
  // The value is narrowed to single precision once, and hours and minutes are both taken from that
  // one number, so they cannot disagree near a full hour. The Sun's position is that of the middle
  // of the date.
  const float sun_ra_hours = static_cast<float>(shown_ra(sun_table[1].ra) / 15);
  screen.value(12, 23, hours_field(sun_ra_hours));
  screen.value(12, 26, minutes_field(sun_ra_hours));
  t.sun_ra_text = printout_time(sun_ra_hours);
  t.sun_dec_text = picture(' ', round_text(double_text(sun_table[1].dec / kDR), 2), "+##.##");
  screen.value(14, 23, t.sun_dec_text);
  const float eot = equation_of_time(jd);
  std::string eot_minutes = single_text(std::trunc(eot));
  // Between -1 and 0 minutes the whole part is zero and its text loses the sign. It is put back
  // here, so that -0.5 reads " -0m 30s".
  if (eot_minutes == " 0" && eot < 0) eot_minutes = "-0";
  const std::string minutes_cells = picture(' ', eot_minutes, "###");
  std::string seconds = single_text(minutes_of(eot));
  const std::string seconds_cells =
      picture('0', seconds.substr(seconds.find_first_not_of(' ')), "##");
  screen.value(14, 56, minutes_cells);
  screen.value(14, 61, seconds_cells);
  t.equation_of_time_text = minutes_cells + "m " + seconds_cells + "s";

  std::string caps;
  for (char c : abbrev) caps += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string n_rise, n_set, n_morning, n_evening, n_moonrise, n_moonset;
  // Turns a status of search into dashes in the kept texts and a message on the screen. It runs
  // after the events are drawn, as it blanks labels and fields of the row that has no event, while
  // status 1 or 2 leaves the other row alone.
  auto notice = [&](bool is_sun, int status) {
    const int rise_row = is_sun ? 8 : 18;
    std::string& rise = is_sun ? t.sunrise : t.moonrise;
    std::string& rise_az = is_sun ? t.sunrise_azimuth_text : t.moonrise_azimuth_text;
    std::string& set = is_sun ? t.sunset : t.moonset;
    std::string& set_az = is_sun ? t.sunset_azimuth_text : t.moonset_azimuth_text;
    std::string& plain_rise = is_sun ? n_rise : n_moonrise;
    std::string& plain_set = is_sun ? n_set : n_moonset;
    if (status == 1) {
      rise = rise_az = plain_rise = "-----";
      screen.text(rise_row, 17, " Does not rise" + std::string(15, ' '));
    } else if (status == 2) {
      set = set_az = plain_set = "-----";
      // Blank through the degree sign of the azimuth field (column 44 for the
      // Sun, 45 for the Moon).
      screen.text(rise_row + 2, is_sun ? 18 : 17,
                  "Does not set" + std::string(is_sun ? 16 : 17, ' '));
    } else if (status >= 3) {
      rise = rise_az = set = set_az = plain_rise = plain_set = "-----";
      for (int r = 0; r < 3; ++r) screen.text(rise_row + r, 17, std::string(29, ' '));
      screen.text(rise_row + 1, 24, status == 3 ? "Down all day" : "Up all day");
    }
  };
  std::vector<Event> events;
  // The limit is about 90.83 degrees from the zenith, in radians. This call also unwraps
  // sun_table, which is why the twilight search further down passes false.
  const int sun_status = search(sun_table, true, theta0, site.latitude, 1.585340779802685, events);
  for (const Event& e : events) {
    const int row = e.rising ? 8 : 10;
    screen.value(row, 23, hours_field(e.time));
    screen.value(row, 26, minutes_field(e.time));
    screen.value(row, 29, caps);
    screen.value(row, 39, azimuth_field(e.azimuth));
    (e.rising ? t.sunrise : t.sunset) = printout_time(e.time);
    (e.rising ? t.sunrise_azimuth_text : t.sunset_azimuth_text) = azimuth_field(e.azimuth);
    (e.rising ? n_rise : n_set) = plain_time(e.time);
  }
  notice(true, sun_status);
  events.clear();
  const int twilight_status =
      search(sun_table, false, theta0, site.latitude, (twilight_angle + 90) * kDR, events);
  float morning = 0, evening = 0;
  for (const Event& e : events) {
    (e.rising ? morning : evening) = e.time;
    const int row = e.rising ? 8 : 10;
    screen.value(row, 57, hours_field(e.time));
    screen.value(row, 60, minutes_field(e.time));
    screen.value(row, 63, caps);
    (e.rising ? t.morning_twilight_text : t.evening_twilight_text) = printout_time(e.time);
    (e.rising ? n_morning : n_evening) = plain_time(e.time);
  }
  // Twilight is given as a pair: if either end is missing, both texts become dashes and a value
  // already drawn is blanked. Without a morning crossing the notice reads "Does not Occur",
  // otherwise "Does not End".
  if (twilight_status != 0) {
    t.morning_twilight_text = t.evening_twilight_text = n_morning = n_evening = "-----";
    const bool no_morning = twilight_status == 1 || twilight_status == 3;
    // The notice and blanks fill the twilight fields of its rows, from the
    // hours' first digit to the frame.
    const std::string blank(15, ' ');
    for (int row = 8; row <= 10; ++row) screen.text(row, 57, blank);
    screen.text(8, 58, no_morning ? "Does " : "Does");
    screen.text(9, 58, no_morning ? "not  " : "not ");
    screen.text(10, 58, no_morning ? "Occur" : "End ");
  }
  float darkness = 0.0f;
  // Status 3 means that the Sun stays below the twilight limit, so the whole day is dark. With
  // both ends, an evening of 19.5 and a morning of 5.0 give 5.0 + 24 - 19.5 = 9.5 hours. An
  // evening end after midnight, say 0.5 with a morning of 2.5, is subtracted directly and gives
  // 2.0.
  if (twilight_status == 3) {
    darkness = 24.0f;
  } else if (twilight_status == 0) {
    darkness = evening < morning ? morning - evening : morning + 24.0f - evening;
  }
  const std::string dark_text = round_text(single_text(darkness), 1);
  screen.value(12, 57, picture(' ', dark_text, "##.#"));
  // The kept text is built without the picture, so it differs from the screen below one hour: 0.5
  // is kept as "  .5" while the cells show " 0.5".
  std::string packed;
  for (char c : dark_text) {
    if (c != ' ') packed += c;
  }
  t.darkness_hours_text = std::string(packed.size() < 4 ? 4 - packed.size() : 0, ' ') + packed;

  // The Moon.
  Pos moon_table[3] = {moon(d0), moon(d0 + 0.5), moon(d0 + 1)};
  // The Moon is shown for the end of the date, unlike the Sun, and is read here before the search
  // changes the right ascensions in the table.
  const double moon_ra = shown_ra(moon_table[2].ra), moon_dec = moon_table[2].dec / kDR;
  const double k = deg_per_rad();
  auto sine = [k](double x) { return std::sin(x / k); };
  // From here on the angles are in degrees and depend on day_count, not on d0. This separate,
  // shorter theory supplies the phase, the age and the colongitude.
  const double sun_mean = sgl(0.9856474f) * day_count;
  const double sun_anomaly = sun_mean - 3.7628629999999816;
  const double sun_longitude =
      reduce_to_range(sun_mean + sine(sun_anomaly) * k * sgl(0.033436f) + 278.83354, 360);
  double l = reduce_to_range(sgl(13.1764f) * day_count + sgl(64.9755f), 360);
  double mm = reduce_to_range(l - sgl(0.111404f) * day_count - sgl(349.383f), 360);
  double node = reduce_to_range(sgl(151.9504f) - sgl(0.0529539f) * day_count, 360);
  // The order matters: ev uses the uncorrected l and mm, mm is corrected next, l is then built
  // with the new mm, and the last correction uses the l just obtained.
  const double ev = sgl(1.2739f) * sine(2 * (l - sun_longitude) - mm);
  const double ae = sgl(0.1858f) * sine(sun_anomaly), a3 = sgl(0.37f) * sine(sun_anomaly);
  mm = mm + ev - ae - a3;
  l = l + ev + sgl(6.2886f) * sine(mm) - ae + sgl(0.214f) * sine(2 * mm);
  l = l + sgl(0.6583f) * sine(2 * (l - sun_longitude));
  node = node - sgl(0.16f) * sine(sun_anomaly);
  const double y = sine(l - node) * std::cos(sgl(5.145396f) / k), x = std::cos((l - node) / k);
  // atan covers the right half of the circle, so half a turn is added for a negative x. x = 0
  // would mean a division by zero and is handled by the sign of y.
  double angle =
      x == 0 ? (y > 0 ? pi() / 2 : 3 * pi() / 2) : std::atan(y / x) + (x <= 0 ? pi() : 0);
  const double moon_longitude = reduce_to_range(k * angle + node, 360);
  // 0 or 360 is new moon and 180 full moon. The 270 added for the colongitude puts full moon near
  // 90. Its text is cut to whole degrees, not rounded.
  const double phase = reduce_to_range(l - sun_longitude, 360);
  double colongitude = reduce_to_range(moon_longitude - sun_longitude + 270, 360);
  if (colongitude < 0.001) colongitude = 0;  // its text would not fit a number text
  t.colongitude_text = picture(' ', double_text(colongitude), "###");
  screen.value(20, 61, t.colongitude_text);
  const float moon_ra_hours = static_cast<float>(moon_ra / 15);
  screen.value(22, 23, hours_field(moon_ra_hours));
  screen.value(22, 26, minutes_field(moon_ra_hours));
  t.moon_ra_text = printout_time(moon_ra_hours);
  t.moon_dec_text = picture(' ', round_text(double_text(moon_dec), 2), "+##.##");
  screen.value(22, 36, t.moon_dec_text);
  // A full circle of phase stands for 29.5306 days, so a phase of 180 gives 14.77 and shows as
  // 14.8. Below 1.3 degrees a fixed zero is used; on the screen it starts in the field's first
  // column, while the kept text has a blank in front.
  if (phase >= sgl(1.3f)) {
    t.moon_age_text = picture(
        ' ', round_text(single_text(static_cast<float>(phase * sgl(29.5306f) / 360)), 1), "##.#");
    screen.value(18, 54, t.moon_age_text);
  } else {
    t.moon_age_text = " 0.0";
    screen.value(18, 54, "0.0");
  }
  t.moon_phase_text = phase_name(phase);
  screen.value(22, 49, t.moon_phase_text);
  // Padding to the length of the longest name keeps the printout columns aligned. It follows the
  // drawing so that the screen receives the bare name.
  t.moon_phase_text.resize(15, ' ');

  events.clear();
  // The limit depends on the distance: at 60.41 the quotient is 0.69, which gives about 89.88
  // degrees. A nearer Moon has a smaller limit and so rises later.
  const double moon_zenith = (sgl(90.567f) - sgl(41.685f) / moon_table[1].dist) * kDR;
  const int moon_status = search(moon_table, true, theta0, site.latitude, moon_zenith, events);
  int risings = 0, settings = 0;
  for (const Event& e : events) {
    int row = e.rising ? 18 : 20;
    // A second rising or setting on the same date goes on the row below, which has no colon in the
    // frame and gets one here. The kept texts hold just one time, the later one.
    if ((e.rising ? ++risings : ++settings) > 1) {
      ++row;
      screen.value(row, 25, ":");
    }
    screen.value(row, 23, hours_field(e.time));
    screen.value(row, 26, minutes_field(e.time));
    screen.value(row, 29, caps);
    screen.value(row, 40, azimuth_field(e.azimuth));
    (e.rising ? t.moonrise : t.moonset) = printout_time(e.time);
    (e.rising ? t.moonrise_azimuth_text : t.moonset_azimuth_text) = azimuth_field(e.azimuth);
    (e.rising ? n_moonrise : n_moonset) = plain_time(e.time);
  }
  notice(false, moon_status);

  t.nline = "Rise " + n_rise + "  Twi " + n_morning + "  Set " + n_set + "  Twi " + n_evening +
            "   Rise " + n_moonrise + "  Set " + n_moonset + "    " + t.darkness_hours_text +
            " Hrs\n\r";
  return t;
}

}  // namespace second

// ---------------------------------------------------------------------------
// The program's pipeline for the same dates.

struct AuditSite {
  second::Site site;
  const char* label;
};

SiteConfig program_site(const second::Site& s) {
  SiteConfig site;
  site.latitude = s.latitude;
  site.longitude = s.longitude;
  site.standard_zone = s.standard_zone;
  site.dst_observed = s.daylight_observed;
  site.international_zone = s.international;
  site.zone_abbrev = s.abbrev;
  return site;
}

struct ProgramDay {
  DayTexts texts;
  std::string nline;
  std::string rows[26];
  std::string attrs[26];
};

// Runs the real program for one site, with its own memory screen and a temporary file as console
// output. Members are built in the order of declaration: video_ before the screen on it, then the
// console, then the formatter, which works on the parts of run_ that day() changes.
class ProgramRunner {
 public:
  ProgramRunner(const second::Site& s, bool one_line)
      : site_(program_site(s)), one_line_(one_line) {
    run_.output.print_mode = one_line ? kNoPrintout : kLongPrintout;
    console_.set_screen_mode(true);
  }

  // The steps depend on each other: the date fields need current_jd, and the day count needs the
  // zone that prepare_date_fields has put in effect. The texts are cleared so that a value from
  // the previous date cannot pass for one of this date.
  void day(std::int32_t jd, std::int16_t twilight_angle, ProgramDay& out) {
    run_.date.current_jd = jd;
    prepare_date_fields(site_, run_.date);
    run_.day_count = astro::day_count_at_date_end(jd, run_.date.zone_in_effect);
    run_.day_texts.clear_run_texts();
    const astro::DayResult result = compute_site_day(site_, run_, twilight_angle);
    if (one_line_) {
      run_.day_texts = oneline_texts(result);
    } else {
      results_.show(result);
    }
    out.texts = run_.day_texts;
    out.nline = one_line_text(run_.day_texts);
    for (int row = 1; row <= 25; ++row) {
      out.rows[row].clear();
      out.attrs[row].clear();
      for (int col = 11; col <= 71; ++col) {
        out.rows[row] += static_cast<char>(video_.character(0, row, col));
        const std::uint8_t a = video_.attribute(0, row, col);
        // Reduces the colour byte to the marks of the second implementation. Any other colour
        // becomes "?", which matches none of them.
        out.attrs[row] += a == 0x0E ? 'E' : (a == 0x07 ? '7' : '?');
      }
    }
  }
  const DateFields& date() const { return run_.date; }

 private:
  SiteConfig site_;
  bool one_line_;
  RunState run_;
  VideoMemory video_;
  Screen screen_{video_};
  std::FILE* sink_ = std::tmpfile();
  TextConsole console_{screen_, sink_};
  ResultsFormatter results_{&screen_,  console_, run_.output,   run_.colors,
                            run_.date, site_,    run_.day_texts};

 public:
  // The file belongs to this class. tmpfile returns null on failure, and fclose must not be given
  // that.
  ~ProgramRunner() {
    if (sink_ != nullptr) std::fclose(sink_);
  }
};

// Named zone with daylight time, midnight sun and polar night, the southern
// hemisphere east of Greenwich with daylight time declared, the origin, the
// far north-west, and a zone of half an hour.
// clang-format off
const AuditSite kSites[] = {
    {{33.82, -84.35, -5, true, false, "EST"}, "Atlanta"},
    {{70, 20, 1, false, true, ""}, "70N 20E"},
    {{-33.87, 151.21, 10, true, true, ""}, "Sydney"},
    {{0, 0, 0, false, true, ""}, "origin"},
    {{64.84, -147.72, -9, true, true, ""}, "Fairbanks"},
    {{28.61, 77.21, 5.5, false, true, ""}, "Delhi"},
};
// clang-format on

constexpr std::int32_t kFirstDay = 2378497;  // 01-01-1800
constexpr std::int32_t kLastDay = 2524958;   // 12-31-2200
// 146461 days in steps of 263 make 557 dates per site. 263 leaves a remainder of 4 when divided by
// 7, so the day of the week changes from date to date too.
constexpr std::int32_t kStride = 263;        // about 560 dates per site, all seasons and years

// The value rows: the header, the Sun block and the Moon block.
constexpr int kRows[] = {4, 8, 9, 10, 12, 14, 18, 19, 20, 21, 22};

void expect_day_agrees(const ProgramDay& p, const second::Texts& r, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(p.texts.sunrise, r.sunrise);
  EXPECT_EQ(p.texts.sunset, r.sunset);
  EXPECT_EQ(p.texts.morning_twilight_text, r.morning_twilight_text);
  EXPECT_EQ(p.texts.evening_twilight_text, r.evening_twilight_text);
  EXPECT_EQ(p.texts.moonrise, r.moonrise);
  EXPECT_EQ(p.texts.moonset, r.moonset);
  EXPECT_EQ(p.texts.darkness_hours_text, r.darkness_hours_text);
  EXPECT_EQ(p.texts.sun_ra_text, r.sun_ra_text);
  EXPECT_EQ(p.texts.sun_dec_text, r.sun_dec_text);
  EXPECT_EQ(p.texts.moon_ra_text, r.moon_ra_text);
  EXPECT_EQ(p.texts.moon_dec_text, r.moon_dec_text);
  EXPECT_EQ(p.texts.moon_age_text, r.moon_age_text);
  EXPECT_EQ(p.texts.moon_phase_text, r.moon_phase_text);
  EXPECT_EQ(p.texts.sunrise_azimuth_text, r.sunrise_azimuth_text);
  EXPECT_EQ(p.texts.sunset_azimuth_text, r.sunset_azimuth_text);
  EXPECT_EQ(p.texts.moonrise_azimuth_text, r.moonrise_azimuth_text);
  EXPECT_EQ(p.texts.moonset_azimuth_text, r.moonset_azimuth_text);
  EXPECT_EQ(p.texts.colongitude_text, r.colongitude_text);
  EXPECT_EQ(p.texts.equation_of_time_text, r.equation_of_time_text);
  for (int row : kRows) {
    EXPECT_EQ(p.rows[row], r.rows[row]) << "row " << row;
    // Characters are compared over the full width of the row, labels included, but colours just
    // where the second implementation has set a mark. Adding 11 turns the index back into a screen
    // column for the message.
    for (std::size_t c = 0; c < r.attrs[row].size(); ++c) {
      if (r.attrs[row][c] != '.') {
        EXPECT_EQ(p.attrs[row][c], r.attrs[row][c]) << "row " << row << " col " << c + 11;
      }
    }
  }
}

TEST(CrossCheck, ScreenRunTextsAndCellsAgreeWithTheSecondImplementation) {
  for (const AuditSite& s : kSites) {
    ProgramRunner program(s.site, false);
    ProgramDay p;
    int failures = 0;
    for (std::int32_t jd = kFirstDay; jd <= kLastDay && failures < 3; jd += kStride) {
      program.day(jd, 18, p);
      const second::Texts r = second::day(s.site, jd, 18);
      // Outside the namespace second, text_of_julian_day is the program's function and gives a
      // text, unlike the function of the same name above, which gives numbers.
      const std::string where = std::string(s.label) + " " + text_of_julian_day(jd);
      expect_day_agrees(p, r, where);
      // The printout lines are made from the kept texts as they stand.
      EXPECT_EQ(long_sun_line(p.texts),
                "Sun     " + r.sun_ra_text + "  " + r.sun_dec_text + "  " + r.sunrise + "  " +
                    r.morning_twilight_text + "  " + r.sunrise_azimuth_text + "  " + r.sunset +
                    "  " + r.evening_twilight_text + "   " + r.sunset_azimuth_text + "   " +
                    r.darkness_hours_text + " " + r.equation_of_time_text)
          << where;
      EXPECT_EQ(short_line(program.date(), p.texts).size(), 79u) << where;
      // HasFailure stays true once anything in this test has failed, so the counter then rises
      // with every further date. A fault gives a few dates per site instead of hundreds of
      // messages.
      if (::testing::Test::HasFailure()) ++failures;
    }
  }
}

TEST(CrossCheck, OneLineOutputAgreesWithTheSecondImplementation) {
  for (const AuditSite& s : kSites) {
    ProgramRunner program(s.site, true);
    ProgramDay p;
    int failures = 0;
    // The start is moved by 17 days, so this test covers other dates than the screen test does.
    for (std::int32_t jd = kFirstDay + 17; jd <= kLastDay && failures < 3; jd += kStride) {
      program.day(jd, 18, p);
      const second::Texts r = second::day(s.site, jd, 18);
      EXPECT_EQ(p.nline, r.nline) << s.label << " " << text_of_julian_day(jd);
      if (::testing::Test::HasFailure()) ++failures;
    }
  }
}

TEST(CrossCheck, OtherTwilightAnglesAgreeWithTheSecondImplementation) {
  for (std::int16_t angle : {0, 5, 12, 25}) {
    for (const AuditSite& s : {kSites[0], kSites[1], kSites[4]}) {
      ProgramRunner program(s.site, false);
      ProgramDay p;
      // The start moves with the angle (0, 25, 60 and 125 days) and the step is 1841 days, which
      // gives about 80 dates for each angle and site. Rows 8 and 10 are compared because they
      // carry the twilight times.
      for (std::int32_t jd = kFirstDay + 5 * angle; jd <= kLastDay; jd += 7 * kStride) {
        program.day(jd, angle, p);
        const second::Texts r = second::day(s.site, jd, angle);
        const std::string where =
            std::string(s.label) + " " + text_of_julian_day(jd) + " angle " + std::to_string(angle);
        EXPECT_EQ(p.texts.morning_twilight_text, r.morning_twilight_text) << where;
        EXPECT_EQ(p.texts.evening_twilight_text, r.evening_twilight_text) << where;
        EXPECT_EQ(p.texts.darkness_hours_text, r.darkness_hours_text) << where;
        EXPECT_EQ(p.rows[8], r.rows[8]) << where;
        EXPECT_EQ(p.rows[10], r.rows[10]) << where;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// A colongitude of almost nothing.

// On 10-13-1877 at 33.82 N, 84.35 W (Eastern daylight time, -4) the
// colongitude at the end-of-date midnight is 0.000514 degrees: a real date,
// not a made-up value.
TEST(CrossCheck, ATinyColongitudeArisesOnARealDate) {
  astro::testing::Site site{33.82, -84.35, -4};
  const astro::DayResult day = astro::compute_day(astro::testing::day_at(site, "10-13-1877"));
  EXPECT_GT(day.moon.colongitude, 0.0);
  EXPECT_LT(day.moon.colongitude, 0.001);
}

// Its sixteen-digit text (" .0005138287538102304") would be 21 characters,
// more than a number text may have: such a colongitude is written as 0, so
// the field shows 0 and nothing is reported, on the screen and in the texts
// of switch P alike.
TEST(CrossCheck, ATinyColongitudeShowsAsZero) {
  for (double colongitude : {0.00051382875381023041, 0.000999, 1e-12}) {
    testing_present::PresenterFixture f;
    f.output.print_mode = kLongPrintout;
    f.results.show_colongitude(colongitude);
    EXPECT_TRUE(f.value_at(20, 61, "  0")) << colongitude;
    EXPECT_EQ(f.texts.colongitude_text, "  0") << colongitude;
    // Cleared so that the second presenter has to write the text itself. An empty console text
    // then shows that neither of the two reported an error.
    f.texts.colongitude_text.clear();
    f.texts_only.show_colongitude(colongitude);
    EXPECT_EQ(f.texts.colongitude_text, "  0") << colongitude;
    EXPECT_EQ(f.console_text(), "") << colongitude;
  }
  // From 0.001 on the text fits: the fraction is dropped as ever.
  testing_present::PresenterFixture f;
  f.output.print_mode = kLongPrintout;
  f.results.show_colongitude(0.0012345678901234);
  EXPECT_EQ(f.texts.colongitude_text, "  0");
  EXPECT_EQ(f.console_text(), "");
}

}  // namespace
}  // namespace varnel
