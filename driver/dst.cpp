#include "driver/dst.h"

#include <string>
#include <string_view>

#include "present/date_text.h"
#include "present/names.h"
#include "text/numtext.h"

namespace varnel {
namespace {

constexpr std::int16_t kSunday = 1;

// The year the rule of the named zones moved to March and November.
constexpr int kExtendedRuleYear = 2007;

bool is_sunday(int month, int day, int year) {
  return weekday(static_cast<std::int16_t>(month), static_cast<std::int16_t>(day),
                 static_cast<std::int16_t>(year)) == kSunday;
}

// True when one of the days first..last of the month is a Sunday.
bool sunday_among(int month, int first, int last, int year) {
  for (int d = first; d <= last; ++d) {
    if (is_sunday(month, d, year)) return true;
  }
  return false;
}

// In the week first..first+6 that holds the changeover Sunday into daylight
// time: daylight time once that Sunday has come.
int begun_by(int month, int first_of_week, int day, int year) {
  return sunday_among(month, first_of_week, day, year) ? 1 : 0;
}

// In the week ..last_of_week that holds the Sunday back to standard time: the
// Sunday itself is standard time, the days before it daylight time.
int still_before(int month, int day, int last_of_week, int year) {
  if (is_sunday(month, day, year)) return 0;
  return sunday_among(month, day + 1, last_of_week, year) ? 1 : 0;
}

int rule_before_2007(int month, int day, int year) {
  if (month <= 3) return 0;
  if (month == 4) return day >= 8 ? 1 : begun_by(4, 1, day, year);
  if (month <= 9) return 1;
  if (month == 10) return day <= 24 ? 1 : still_before(10, day, 31, year);
  return 0;
}

int rule_from_2007(int month, int day, int year) {
  if (month <= 2) return 0;
  if (month == 3) {
    if (day <= 7) return 0;
    return day >= 15 ? 1 : begun_by(3, 8, day, year);
  }
  if (month <= 10) return 1;
  if (month == 11) return day >= 8 ? 0 : still_before(11, day, 7, year);
  return 0;
}

// Characters at 1-based position first, count of them, of a date text; empty
// past its end.
std::string_view date_part(std::string_view text, std::size_t first, std::size_t count) {
  if (text.size() < first) return {};
  return text.substr(first - 1, count);
}

std::string two_digits(double value) {
  std::string digits = number_text_bare(value);
  return value < 10 ? "0" + digits : digits;
}

// "EST" with its middle letter replaced: "EDT" or "EST".
std::string with_middle(const std::string& abbrev, char middle) {
  std::string out;
  if (!abbrev.empty()) out += abbrev.front();
  out += middle;
  if (!abbrev.empty()) out += abbrev.back();
  return out;
}

}  // namespace

bool dst_in_effect(int month, int day, int year) {
  return (year < kExtendedRuleYear ? rule_before_2007(month, day, year)
                                   : rule_from_2007(month, day, year)) == 1;
}

void prepare_date_fields(float standard_zone, SiteConfig& site, DateFields& date) {
  const std::string text = text_of_julian_day(date.current_jd);
  date.month = text_value(date_part(text, 1, 2));
  date.day = text_value(date_part(text, 4, 2));
  date.year = text_value(date_part(text, 7, 4));
  date.month_text = two_digits(date.month);
  date.day_text = two_digits(date.day);
  date.year_text = number_text_bare(date.year);

  if (site.international_zone) {
    if (site.dst_observed) site.zone_in_effect = standard_zone + 1;
    site.zone_abbrev.clear();
    return;
  }
  if (!site.dst_observed) return;
  if (dst_in_effect(static_cast<int>(date.month), static_cast<int>(date.day),
                    static_cast<int>(date.year))) {
    site.zone_in_effect = standard_zone + 1;
    site.zone_abbrev = with_middle(site.zone_abbrev, 'D');
  } else {
    site.zone_in_effect = standard_zone;
    site.zone_abbrev = with_middle(site.zone_abbrev, 'S');
  }
}

}  // namespace varnel
