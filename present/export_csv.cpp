#include "present/export_csv.h"

namespace varnel {
namespace {

// A field quoted when it holds a comma, a quote or a line end (RFC 4180).
void add_field(std::string& row, std::string_view field) {
  if (!row.empty()) row += ',';
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    row += field;
    return;
  }
  row += '"';
  for (char c : field) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

void add_event(std::string& row, const std::optional<ExportEvent>& event, bool with_azimuth) {
  add_field(row, event ? std::string_view(event->time) : std::string_view());
  if (with_azimuth) add_field(row, event ? std::string_view(event->azimuth) : std::string_view());
}

// Every event of a kind in one field, their times (or azimuths) in time
// order separated by blanks.
void add_events(std::string& row, const std::vector<ExportEvent>& events, bool with_azimuth) {
  std::string times, azimuths;
  for (const ExportEvent& e : events) {
    if (!times.empty()) {
      times += ' ';
      azimuths += ' ';
    }
    times += e.time;
    azimuths += e.azimuth;
  }
  add_field(row, times);
  if (with_azimuth) add_field(row, azimuths);
}

}  // namespace

const std::vector<std::string_view>& csv_columns() {
  static const std::vector<std::string_view> kColumns = {"date",
                                                         "weekday",
                                                         "julian_day",
                                                         "latitude",
                                                         "longitude",
                                                         "zone",
                                                         "zone_offset",
                                                         "zone_abbreviation",
                                                         "sun_state",
                                                         "sunrise",
                                                         "sunrise_azimuth",
                                                         "sunset",
                                                         "sunset_azimuth",
                                                         "sun_right_ascension",
                                                         "sun_declination",
                                                         "equation_of_time",
                                                         "twilight_angle",
                                                         "twilight_state",
                                                         "twilight_begin",
                                                         "twilight_end",
                                                         "darkness_hours",
                                                         "moon_state",
                                                         "moonrise",
                                                         "moonrise_azimuth",
                                                         "moonrise2",
                                                         "moonrise2_azimuth",
                                                         "moonset",
                                                         "moonset_azimuth",
                                                         "moonset2",
                                                         "moonset2_azimuth",
                                                         "moon_right_ascension",
                                                         "moon_declination",
                                                         "moon_age_days",
                                                         "moon_phase",
                                                         "moon_colongitude",
                                                         "sunrises",
                                                         "sunrise_azimuths",
                                                         "sunsets",
                                                         "sunset_azimuths",
                                                         "twilight_begins",
                                                         "twilight_ends",
                                                         "moonrises",
                                                         "moonrise_azimuths",
                                                         "moonsets",
                                                         "moonset_azimuths"};
  return kColumns;
}

std::string CsvExport::begin(const ExportSite&) {
  std::string row;
  for (std::string_view name : csv_columns()) add_field(row, name);
  return row + "\r\n";
}

std::string CsvExport::day(const ExportSite& site, const ExportRecord& r) {
  std::string row;
  row.reserve(512);
  add_field(row, r.date);
  add_field(row, r.weekday);
  add_field(row, std::to_string(r.julian_day));
  add_field(row, site.latitude_text);
  add_field(row, site.longitude_text);
  add_field(row, site.zone_name);
  add_field(row, r.zone_offset);
  add_field(row, r.zone_abbreviation);
  add_field(row, r.sun_state);
  add_event(row, r.sunrise, true);
  add_event(row, r.sunset, true);
  add_field(row, r.sun_ra);
  add_field(row, r.sun_dec);
  add_field(row, r.equation_of_time);
  add_field(row, std::to_string(site.twilight_angle));
  add_field(row, r.twilight_state);
  add_event(row, r.twilight_begin, false);
  add_event(row, r.twilight_end, false);
  add_field(row, r.darkness);
  add_field(row, r.moon_state);
  add_event(row, r.moonrise[0], true);
  add_event(row, r.moonrise[1], true);
  add_event(row, r.moonset[0], true);
  add_event(row, r.moonset[1], true);
  add_field(row, r.moon_ra);
  add_field(row, r.moon_dec);
  add_field(row, r.moon_age);
  add_field(row, r.moon_phase);
  add_field(row, r.colongitude);
  add_events(row, r.sunrises, true);
  add_events(row, r.sunsets, true);
  add_events(row, r.twilight_begins, false);
  add_events(row, r.twilight_ends, false);
  add_events(row, r.moonrises, true);
  add_events(row, r.moonsets, true);
  row += "\r\n";
  return row;
}

}  // namespace varnel
