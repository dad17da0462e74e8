#include "present/export_text.h"

#include <cmath>

namespace varnel {
namespace {

std::string padded(std::string_view view, std::size_t width) {
  std::string text(view);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Left-justified in width columns; a text that fills its column or runs
// over it ("00:14 AEDT") still gets one blank, so cells never run together.
std::string left(std::string_view view, std::size_t width) {
  std::string text(view);
  text.append(text.size() < width ? width - text.size() : 1, ' ');
  return text;
}

// "51.4772 N", "0.0014 W": the site's degrees as the exports round them.
std::string degrees_text(double value, char positive, char negative) {
  const double degrees = export_site_degrees(value);
  return export_site_number(std::fabs(degrees)) + " " + (degrees < 0 ? negative : positive);
}

// The local clock time of an event, "07:42"; "01:30 EST" when the event's
// offset is not the date's (a changeover night); "--" when it does not happen.
std::string time_cell(const ExportEvent& event, const ExportRecord& r) {
  std::string text(event.time.view().substr(11, 5));
  if (event.offset.view() != r.zone_offset.view()) {
    text += ' ';
    text += event.abbreviation.empty() ? std::string_view(event.offset) : event.abbreviation;
  }
  return text;
}

std::string time_cell(const std::optional<ExportEvent>& event, const ExportRecord& r) {
  return event ? time_cell(*event, r) : "--";
}

std::string_view azimuth_cell(const std::optional<ExportEvent>& event) {
  return event && !event->azimuth.empty() ? event->azimuth.view() : "--";
}

std::string_view or_dashes(std::string_view text) { return text.empty() ? "--" : text; }

// ", sunsets 00:02 (341.2) 23:39 (318.0)": every event of a kind, when the
// cells show fewer than there are.
std::string all_of_kind(const char* name, const std::vector<ExportEvent>& events, std::size_t shown,
                        const ExportRecord& r) {
  if (events.size() <= shown) return {};
  std::string text = std::string(", ") + name;
  for (const ExportEvent& e : events) {
    text += ' ';
    text += time_cell(e, r);
    if (!e.azimuth.empty()) {
      text += " (";
      text += e.azimuth.view();
      text += ')';
    }
  }
  return text;
}

}  // namespace

void TextExport::write_begin(const ExportSite& site, std::string& out) {
  out += "Site: " + degrees_text(site.latitude, 'N', 'S') + ", " +
         degrees_text(site.longitude, 'E', 'W') + "   Zone: " + site.zone_name +
         "   Twilight: " + std::to_string(site.twilight_angle) + " degrees below the horizon\n";
  out +=
      "Local clock times (a different offset of an event is named after it); -- for none; "
      "azimuths in degrees from north; darkness in hours.\n";
  out += left("Date", 11) + left("Day", 4) + left("JD", 8) + left("Offset", 11) +
         left("Sunrise", 8) + padded("Azi", 5) + "  " + left("Sunset", 8) + padded("Azi", 5) +
         "  " + left("TwBegin", 8) + left("TwEnd", 8) + padded("Dark", 5) + padded("EqTime", 9) +
         padded("SunRA", 7) + padded("SunDec", 8) + "  " + left("Moonrise", 9) + padded("Azi", 5) +
         "  " + left("Moonset", 9) + padded("Azi", 5) + padded("MoonRA", 8) + padded("MoonDec", 8) +
         padded("Age", 6) + "  " + left("Phase", 16) + padded("Colong", 6) + "  States\n";
}

void TextExport::write_day(const ExportSite&, const ExportRecord& r, std::string& line) {
  line += left(r.date, 11);
  line += left(r.weekday.view().substr(0, 3), 4);
  line += left(std::to_string(r.julian_day), 8);
  line += left(std::string(r.zone_offset.view()) +
                   (r.zone_abbreviation.empty() ? "" : " " + r.zone_abbreviation),
               11);
  line += left(time_cell(r.sunrise, r), 8) + padded(azimuth_cell(r.sunrise), 5) + "  ";
  line += left(time_cell(r.sunset, r), 8) + padded(azimuth_cell(r.sunset), 5) + "  ";
  line += left(time_cell(r.twilight_begin, r), 8) + left(time_cell(r.twilight_end, r), 8);
  line += padded(or_dashes(r.darkness), 5) + padded(or_dashes(r.equation_of_time), 9);
  line += padded(or_dashes(r.sun_ra), 7) + padded(or_dashes(r.sun_dec), 8) + "  ";
  // A second moonrise or moonset follows the first in the same cell.
  for (const auto* events : {&r.moonrise, &r.moonset}) {
    line += left(time_cell((*events)[0], r), 9) + padded(azimuth_cell((*events)[0]), 5) + "  ";
  }
  line += padded(or_dashes(r.moon_ra), 8) + padded(or_dashes(r.moon_dec), 8) +
          padded(or_dashes(r.moon_age), 6) + "  " + left(r.moon_phase, 16) +
          padded(or_dashes(r.colongitude), 6) + "  ";
  for (const auto& [label, state] :
       {std::pair{"sun ", r.sun_state}, std::pair{", twilight ", r.twilight_state},
        std::pair{", moon ", r.moon_state}}) {
    line += label;
    line += state;
  }
  for (const auto& [name, event] :
       {std::pair{"moonrise", &r.moonrise[1]}, std::pair{"moonset", &r.moonset[1]}}) {
    if (*event) {
      line += ", second " + std::string(name) + " " + time_cell(*event, r) + " azimuth ";
      line += azimuth_cell(*event);
    }
  }
  // Events beyond those the cells show: the Sun's and twilight's cells hold
  // the last of each kind, the Moon's the first and the last.
  line += all_of_kind("sunrises", r.sunrises, 1, r) + all_of_kind("sunsets", r.sunsets, 1, r) +
          all_of_kind("twilight begins", r.twilight_begins, 1, r) +
          all_of_kind("twilight ends", r.twilight_ends, 1, r) +
          all_of_kind("moonrises", r.moonrises, 2, r) + all_of_kind("moonsets", r.moonsets, 2, r);
  line += '\n';
}

}  // namespace varnel
