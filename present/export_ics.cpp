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
  // Every event of each kind, in time order. The one a single field of the
  // record holds keeps its UID (the last rising or setting of the Sun and of
  // twilight, the Moon's first and last); any other of the date has the
  // UTC minute it happens in after its name.
  struct Kind {
    const std::vector<ExportEvent>* events;
    std::string uid_name;
    std::string summary;
    const char* second;  // the Moon's: its first, and its last as "2" with this summary
  };
  const Kind kinds[] = {
      {&r.twilight_begins, "twilight" + angle + "-begin",
       "Twilight begins (Sun " + angle + "\u00b0 below the horizon)", nullptr},
      {&r.sunrises, "sunrise", "Sunrise", nullptr},
      {&r.sunsets, "sunset", "Sunset", nullptr},
      {&r.twilight_ends, "twilight" + angle + "-end",
       "Twilight ends (Sun " + angle + "\u00b0 below the horizon)", nullptr},
      {&r.moonrises, "moonrise", "Moonrise", "Second moonrise"},
      {&r.moonsets, "moonset", "Moonset", "Second moonset"},
  };
  std::string out;
  for (const Kind& kind : kinds) {
    const std::vector<ExportEvent>& events = *kind.events;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const ExportEvent& e = events[i];
      const bool last = i + 1 == events.size();
      std::string uid_name = kind.uid_name;
      std::string item_summary = kind.summary;
      const bool first_and_last = kind.second != nullptr;
      if (first_and_last && i > 0 && last) {
        uid_name += "2";
        item_summary = kind.second;
      } else if (first_and_last ? i > 0 : !last) {
        uid_name += "-" + utc_stamp(e.utc_seconds).substr(9, 4);
      }
      std::string summary = item_summary;
      if (!e.azimuth.empty()) summary += ", azimuth " + e.azimuth + "\u00b0";
      std::string description = item_summary + " at " + e.time.substr(11, 5) + " " +
                                (e.abbreviation.empty() ? e.offset : e.abbreviation) + " on " +
                                r.weekday + ", " + r.date + "; site " + place + ", zone " +
                                site.zone_name + "; Moon " + r.moon_phase + ".";
      out += ics_folded("BEGIN:VEVENT");
      out +=
          ics_folded("UID:" + compact_date(r.date) + "-" + uid_name + "-" + uid_place + "@varnel");
      out += ics_folded("DTSTAMP:" + stamp_);
      out += ics_folded("DTSTART:" + utc_stamp(e.utc_seconds));
      out += ics_folded("SUMMARY:" + ics_escaped(summary));
      out += ics_folded("DESCRIPTION:" + ics_escaped(description));
      out += ics_folded("GEO:" + site.latitude_text + ";" + site.longitude_text);
      out += ics_folded("TRANSP:TRANSPARENT");
      out += ics_folded("END:VEVENT");
    }
  }
  return out;
}

}  // namespace varnel
