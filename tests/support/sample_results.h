#pragma once
// Sample records shared by the printout tests and the benchmarks: a site as
// the configuration file names it, and the kept texts of one date (for
// checks of the layout, where the values themselves are not under test).

#include "present/records.h"

namespace varnel::samples {

// 33°49' N, 84°21' W, Eastern time with daylight time observed.
inline SiteConfig atlanta() {
  SiteConfig site;
  site.latitude = 33.82;
  site.longitude = -84.35;
  site.standard_zone = -5;
  site.dst_observed = true;
  site.zone_name = "Eastern";
  site.zone_abbrev = "EST";
  site.latitude_text = "+33:49";
  site.longitude_text = " -84:21";
  return site;
}

inline DayTexts synthetic_texts() {
  DayTexts t;
  t.sun_ra_text = "19:02";
  t.sun_dec_text = "-22.71";
  t.sunrise = " 7:42";
  t.morning_twilight_text = " 6:15";
  t.sunrise_azimuth_text = "118.3";
  t.sunset = "17:51";
  t.evening_twilight_text = "19:18";
  t.sunset_azimuth_text = "241.7";
  t.darkness_hours_text = " 9.5";
  t.equation_of_time_text = " -3m 18s";
  t.moon_ra_text = " 2:17";
  t.moon_dec_text = " 12.48";
  t.moonrise = "11:03";
  t.moonrise_azimuth_text = " 71.9";
  t.moonset = "23:47";
  t.moonset_azimuth_text = "287.4";
  t.moon_age_text = " 5.3";
  t.moon_phase_text = "Waxing Crescent";
  t.colongitude_text = "297";
  return t;
}

}  // namespace varnel::samples
