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
  site.standard_zone = site.zone_in_effect = -5;
  site.dst_observed = 1;
  site.zone_name = "Eastern";
  site.zone_abbrev = "EST";
  site.latitude_text = "+33:49";
  site.longitude_text = " -84:21";
  return site;
}

inline DayTexts synthetic_texts() {
  DayTexts t;
  t.sunra = "19:02";
  t.sundec = "-22.71";
  t.sunrise = " 7:42";
  t.twimorn = " 6:15";
  t.sunriseazi = "118.3";
  t.sunset = "17:51";
  t.twieve = "19:18";
  t.sunsetazi = "241.7";
  t.darkhrs = " 9.5";
  t.eqntext = " -3m 18s";
  t.moonra = " 2:17";
  t.moondec = " 12.48";
  t.moonrise = "11:03";
  t.moonriseazi = " 71.9";
  t.moonset = "23:47";
  t.moonsetazi = "287.4";
  t.moonage = " 5.3";
  t.moonphase = "Waxing Crescent";
  t.colongtext = "297";
  return t;
}

}  // namespace varnel::samples
