#include "present/export_ics.h"

#include <chrono>
#include <cstdio>

namespace varnel {
namespace {

constexpr std::size_t kMostOctets = 75;

// 20270314T114200Z
std::string utc_stamp(std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds instant{std::chrono::seconds(seconds)};
  const sys_days day = floor<days>(instant);
  const year_month_day ymd{day};
  const hh_mm_ss<std::chrono::seconds> time{instant - day};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return buffer;
}

std::string compact_date(const std::string& iso_date) {
  std::string out;
  for (char c : iso_date) {
    if (c != '-') out += c;
  }
  return out;
}

}  // namespace

std::string ics_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ';':
        out += "\\;";
        break;
      case ',':
        out += "\\,";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ics_folded(std::string_view line) {
  std::string out;
  std::size_t used = 0;  // octets on the current physical line
  std::size_t i = 0;
  while (i < line.size()) {
    // The octets of the UTF-8 character at i.
    std::size_t length = 1;
    while (i + length < line.size() &&
           (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) {
      ++length;
    }
    if (used + length > kMostOctets) {
      out += "\r\n ";
      used = 1;
    }
    out.append(line.substr(i, length));
    used += length;
    i += length;
  }
  out += "\r\n";
  return out;
}

std::string IcsExport::begin(const ExportSite&) {
  return ics_folded("BEGIN:VCALENDAR") + ics_folded("VERSION:2.0") +
         ics_folded("PRODID:-//VARNEL//Almanac//EN") + ics_folded("CALSCALE:GREGORIAN");
}

std::string IcsExport::end() { return ics_folded("END:VCALENDAR"); }

std::string IcsExport::day(const ExportSite& site, const ExportRecord& r) {
  const std::string place = site.latitude_text + "," + site.longitude_text;
  // The UID's site part has no comma, which a TEXT value would have to escape.
  const std::string uid_place = site.latitude_text + "_" + site.longitude_text;
  const std::string angle = std::to_string(site.twilight_angle);
  struct Item {
    const std::optional<ExportEvent>* event;
    std::string uid_name;
    std::string summary;
  };
  const Item items[] = {
      {&r.twilight_begin, "twilight" + angle + "-begin",
       "Twilight begins (Sun " + angle + "\u00b0 below the horizon)"},
      {&r.sunrise, "sunrise", "Sunrise"},
      {&r.sunset, "sunset", "Sunset"},
      {&r.twilight_end, "twilight" + angle + "-end",
       "Twilight ends (Sun " + angle + "\u00b0 below the horizon)"},
      {&r.moonrise[0], "moonrise", "Moonrise"},
      {&r.moonrise[1], "moonrise2", "Second moonrise"},
      {&r.moonset[0], "moonset", "Moonset"},
      {&r.moonset[1], "moonset2", "Second moonset"},
  };
  std::string out;
  for (const Item& item : items) {
    if (!*item.event) continue;
    const ExportEvent& e = **item.event;
    std::string summary = item.summary;
    if (!e.azimuth.empty()) summary += ", azimuth " + e.azimuth + "\u00b0";
    std::string description = item.summary + " at " + e.time.substr(11, 5) + " " +
                              (e.abbreviation.empty() ? e.offset : e.abbreviation) + " on " +
                              r.weekday + ", " + r.date + "; site " + place + ", zone " +
                              site.zone_name + "; Moon " + r.moon_phase + ".";
    out += ics_folded("BEGIN:VEVENT");
    out += ics_folded("UID:" + compact_date(r.date) + "-" + item.uid_name + "-" + uid_place +
                      "@varnel");
    out += ics_folded("DTSTAMP:" + stamp_);
    out += ics_folded("DTSTART:" + utc_stamp(e.utc_seconds));
    out += ics_folded("SUMMARY:" + ics_escaped(summary));
    out += ics_folded("DESCRIPTION:" + ics_escaped(description));
    out += ics_folded("GEO:" + site.latitude_text + ";" + site.longitude_text);
    out += ics_folded("TRANSP:TRANSPARENT");
    out += ics_folded("END:VEVENT");
  }
  return out;
}

}  // namespace varnel
