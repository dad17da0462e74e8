#include "driver/dst.h"

#include <string>
#include <string_view>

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

const NamedZone* named_zone_of_abbrev(std::string_view abbrev) {
  for (const NamedZone& zone : kNamedZones) {
    if (abbrev == zone.standard_abbrev || abbrev == zone.daylight_abbrev) return &zone;
  }
  return nullptr;
}

ZoneOffset classic_date_offset(const SiteConfig& site, const astro::CalendarDate& date) {
  const float standard = site.standard_zone;
  if (site.international_zone) {
    return ZoneOffset::of_classic_hours(site.dst_observed ? standard + 1 : standard, {});
  }
  if (!site.dst_observed) return ZoneOffset::of_classic_hours(standard, site.zone_abbrev);
  if (dst_in_effect(date.month, date.day, date.year)) {
    return ZoneOffset::of_classic_hours(standard + 1, with_middle(site.zone_abbrev, 'D'));
  }
  return ZoneOffset::of_classic_hours(standard, with_middle(site.zone_abbrev, 'S'));
}

void prepare_date_fields(const SiteConfig& site, DateFields& date) {
  const astro::CalendarDate calendar = astro::calendar_date_of(date.current_jd);
  date.month = calendar.month;
  date.day = calendar.day;
  date.year = calendar.year;
  date.month_text = two_digits(date.month);
  date.day_text = two_digits(date.day);
  date.year_text = number_text_bare(date.year);
  ZoneOffset offset = classic_date_offset(site, calendar);
  date.zone_in_effect = offset.engine_hours();
  date.zone_abbrev = std::move(offset.abbreviation);
}

}  // namespace varnel
