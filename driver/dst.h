#pragma once
// Daylight time: which zone offset and abbreviation apply on a date.

#include <array>
#include <string>
#include <string_view>

#include "astro/calendar.h"
#include "driver/zone_offset.h"
#include "present/records.h"

namespace varnel {

// The five named zones, in the order the setup screen lists them: standard
// offset in hours, name, and the abbreviations of standard and daylight time.
struct NamedZone {
  float offset;
  std::string_view name;
  std::string_view standard_abbrev, daylight_abbrev;
};
inline constexpr std::array<NamedZone, 5> kNamedZones = {{
    {-4, "Atlantic", "AST", "ADT"},
    {-5, "Eastern", "EST", "EDT"},
    {-6, "Central", "CST", "CDT"},
    {-7, "Mountain", "MST", "MDT"},
    {-8, "Pacific", "PST", "PDT"},
}};

// The named zone an abbreviation of standard or daylight time belongs to;
// null for any other text.
const NamedZone* named_zone_of_abbrev(std::string_view abbrev);

// True when daylight time is in effect on that date under the built-in
// rule of the named zones. Before 2007: from the first Sunday of April (which
// is daylight time) to the day before the last Sunday of October (which is
// standard time). From 2007 on: from the second Sunday of March to the day
// before the first Sunday of November, counted the same way.
bool dst_in_effect(int month, int day, int year);

// The configuration file's zone on a date: the offset in effect (its hours
// added to UT kept for the engine) and its abbreviation. An international zone's daylight flag
// means daylight time now (its abbreviation is empty); a named zone that
// observes daylight time follows the rule above ("EST" becomes "EDT" or
// stays "EST"); one that does not keeps its standard offset and name.
ZoneOffset classic_date_offset(const SiteConfig& site, const astro::CalendarDate& date);

// Sets the calendar fields of date.current_jd, and the offset in effect on
// it with its abbreviation by classic_date_offset.
void prepare_date_fields(const SiteConfig& site, DateFields& date);

}  // namespace varnel
