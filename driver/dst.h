#pragma once
// Daylight time: which zone offset and abbreviation apply on a date.

#include "present/records.h"

namespace varnel {

// True when daylight time is in effect on that date under the built-in
// rule of the named zones. Before 2007: from the first Sunday of April (which
// is daylight time) to the day before the last Sunday of October (which is
// standard time). From 2007 on: from the second Sunday of March to the day
// before the first Sunday of November, counted the same way.
bool dst_in_effect(int month, int day, int year);

// Sets the calendar fields of date.current_jd and the zone offset in effect
// with its abbreviation ("EST" becomes "EDT" or stays "EST"; empty for an
// international zone). standard_zone is the site's standard offset in hours.
void prepare_date_fields(float standard_zone, SiteConfig& site, DateFields& date);

}  // namespace varnel
