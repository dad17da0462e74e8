#include "present/export_ics.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "astro/calendar.h"

namespace varnel {
namespace {

constexpr std::size_t kMostOctets = 75;

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void put_digits(std::string& out, int value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

// 20270314T114200Z
void append_utc_stamp(std::string& out, std::int64_t seconds) {
  using namespace std::chrono;
  const sys_seconds instant{std::chrono::seconds(seconds)};
  const sys_days day = floor<days>(instant);
  const year_month_day ymd{day};
  const auto second_of_day = static_cast<int>((instant - day).count());
  put_digits(out, static_cast<int>(ymd.year()), 4);
  put_digits(out, static_cast<int>(static_cast<unsigned>(ymd.month())), 2);
  put_digits(out, static_cast<int>(static_cast<unsigned>(ymd.day())), 2);
  out += 'T';
  put_digits(out, second_of_day / 3600, 2);
  put_digits(out, second_of_day / 60 % 60, 2);
  put_digits(out, second_of_day % 60, 2);
  out += 'Z';
}

// "2027-03-14" without its dashes.
void append_compact_date(std::string& out, std::string_view iso_date) {
  for (std::size_t dash; (dash = iso_date.find('-')) != std::string_view::npos;) {
    out.append(iso_date.data(), dash);
    iso_date.remove_prefix(dash + 1);
  }
  out += iso_date;
}

}  // namespace

void append_ics_escaped(std::string& out, std::string_view text) {
  static constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> bytes{};
    for (const unsigned char c : {'\\', ';', ',', '\n', '\r'}) bytes[c] = true;
    return bytes;
  }();
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!kEscaped[static_cast<unsigned char>(c)]) continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      const char escape[] = {'\\', c};
      out.append(escape, sizeof escape);
    }
  }
  out.append(text.data() + run, text.size() - run);
}

std::string ics_escaped(std::string_view text) {
  std::string out;
  append_ics_escaped(out, text);
  return out;
}

// Each physical line takes the whole characters that fit in its octets;
// a character that fits on no line (only a malformed one can be that long)
// gets a line of its own.
void append_ics_folded(std::string& out, std::string_view line) {
  std::size_t used = 0;  // octets on the current physical line
  while (!line.empty()) {
    const std::size_t room = used < kMostOctets ? kMostOctets - used : 0;
    if (line.size() <= room) {
      out += line;
      break;
    }
    std::size_t cut = room;
    while (cut > 0 && continues_character(line[cut])) --cut;
    if (cut == 0) {
      std::size_t length = 1;
      while (length < line.size() && continues_character(line[length])) ++length;
      out += "\r\n ";
      out.append(line.data(), length);
      used = 1 + length;
      line.remove_prefix(length);
      continue;
    }
    out.append(line.data(), cut);
    out += "\r\n ";
    used = 1;
    line.remove_prefix(cut);
  }
  out += "\r\n";
}

std::string ics_folded(std::string_view line) {
  std::string out;
  append_ics_folded(out, line);
  return out;
}

void IcsExport::write_begin(const ExportSite& site, std::string& out) {
  out +=
      "BEGIN:VCALENDAR\r\n"
      "VERSION:2.0\r\n"
      "PRODID:-//VARNEL//Almanac//EN\r\n"
      "CALSCALE:GREGORIAN\r\n";
  // The calendar's name, as calendars show it (RFC 7986 NAME, and the
  // property most calendars read).
  std::string name;
  append_ics_escaped(name,
                     "VARNEL sky events, " + site_location_text(site.latitude, site.longitude));
  for (const std::string_view property : {"X-WR-CALNAME:", "NAME:"}) {
    append_ics_folded(out, std::string(property) + name);
  }
}

void IcsExport::write_end(std::string& out) { out += "END:VCALENDAR\r\n"; }

namespace {

// What a date without any chosen event says of a body: the state of its
// search, in words.
std::string_view sun_state_text(std::string_view state) {
  if (state == "always_up") return "Sun up all day (polar day)";
  if (state == "always_down") return "Sun down all day (polar night)";
  if (state == "no_rise") return "No sunrise";
  if (state == "no_set") return "No sunset";
  return "Sun rises and sets";
}
std::string twilight_state_text(std::string_view state, std::string_view angle) {
  std::string text;
  const auto below = [&](std::string_view before, std::string_view after) {
    text += before;
    text += angle;
    text += "\u00b0 below the horizon";
    text += after;
    return text;
  };
  if (state == "never_dark") return below("Never dark (the Sun never ", ")");
  if (state == "always_dark") return below("Dark all day (the Sun ", " or lower all day)");
  if (state == "no_rise") return "No twilight begins";
  if (state == "no_set") return "No twilight ends";
  return "Twilight begins and ends";
}

std::string_view moon_state_text(std::string_view state) {
  if (state == "always_up") return "Moon up all day";
  if (state == "always_down") return "Moon down all day";
  if (state == "no_rise") return "No moonrise";
  if (state == "no_set") return "No moonset";
  return "Moon rises and sets";
}

}  // namespace

void IcsExport::write_day(const ExportSite& site, const ExportRecord& r, std::string& out) {
  const std::string angle = std::to_string(site.twilight_angle);
  enum class Name { kTwilightBegin, kTwilightEnd, kOther };
  // Every event of each kind, in time order. The one a single field of the
  // record holds keeps its UID (the last rising or setting of the Sun and of
  // twilight, the Moon's first and last); any other of the date has the
  // UTC minute it happens in after its name.
  struct Kind {
    const std::vector<ExportEvent>* events;
    bool chosen;
    Name name;
    std::string_view uid_name;  // after "twilight<angle>-" for the twilight
    std::string_view summary;   // the twilight's: before " (Sun <angle>...)"
    std::string_view second;    // the Moon's: its last, when it has more than one
  };
  const Kind kinds[] = {
      {&r.twilight_begins,
       events_.twilight_begin,
       Name::kTwilightBegin,
       "begin",
       "Twilight begins",
       {}},
      {&r.sunrises, events_.sunrise, Name::kOther, "sunrise", "Sunrise", {}},
      {&r.sunsets, events_.sunset, Name::kOther, "sunset", "Sunset", {}},
      {&r.twilight_ends, events_.twilight_end, Name::kTwilightEnd, "end", "Twilight ends", {}},
      {&r.moonrises, events_.moonrise, Name::kOther, "moonrise", "Moonrise", "Second moonrise"},
      {&r.moonsets, events_.moonset, Name::kOther, "moonset", "Moonset", "Second moonset"},
  };
  std::string line;  // one content line before its folding
  std::string text;  // a TEXT value before its escaping
  line.reserve(256);
  text.reserve(256);
  const auto put_line = [&] {
    append_ics_folded(out, line);
    line.clear();
  };
  const auto put_summary = [&](const Kind& kind, std::string_view summary) {
    line += summary;
    if (kind.name != Name::kOther) {
      line += " (Sun ";
      line += angle;
      line += "\u00b0 below the horizon)";
    }
  };

  // What the date's events share: the end of their descriptions (escaped),
  // the site part of their UIDs, and their LOCATION and GEO lines (folded).
  text += " on ";
  text += r.weekday;
  text += ", ";
  text += r.date;
  text += "; site ";
  text += site.latitude_text;
  text += ',';
  text += site.longitude_text;
  text += ", zone ";
  text += site.zone_name;
  text += "; Moon ";
  text += r.moon_phase;
  text += '.';
  std::string description_end;
  append_ics_escaped(description_end, text);
  std::string uid_end = "-";
  // The UID's site part has no comma, which a TEXT value would have to escape.
  uid_end += site.latitude_text;
  uid_end += '_';
  uid_end += site.longitude_text;
  uid_end += "@varnel";
  std::string uid_start = "UID:";
  append_compact_date(uid_start, r.date);
  uid_start += '-';
  std::string place_lines;
  line += "LOCATION:";
  append_ics_escaped(line, site_location_text(site.latitude, site.longitude));
  append_ics_folded(place_lines, line);
  line = "GEO:";
  line += site.latitude_text;
  line += ';';
  line += site.longitude_text;
  append_ics_folded(place_lines, line);
  line.clear();

  bool any = false;
  std::string stamp;  // an event's UTC stamp, for the minute in its UID
  for (const Kind& kind : kinds) {
    if (!kind.chosen) continue;
    const std::vector<ExportEvent>& events = *kind.events;
    for (std::size_t i = 0; i < events.size(); ++i) {
      any = true;
      const ExportEvent& e = events[i];
      const bool last = i + 1 == events.size();
      const bool first_and_last = !kind.second.empty();
      const bool second = first_and_last && i > 0 && last;
      const std::string_view summary = second ? kind.second : kind.summary;
      out += "BEGIN:VEVENT\r\n";

      line += uid_start;
      if (kind.name != Name::kOther) {
        line += "twilight";
        line += angle;
        line += '-';
      }
      line += kind.uid_name;
      if (second) {
        line += '2';
      } else if (first_and_last ? i > 0 : !last) {
        stamp.clear();
        append_utc_stamp(stamp, e.utc_seconds);
        line += '-';
        line += std::string_view(stamp).substr(9, 4);
      }
      line += uid_end;
      put_line();

      out += stamp_line_;
      line += "DTSTART:";
      append_utc_stamp(line, e.utc_seconds);
      put_line();
      // An instant: calendars show it as a moment, not as an hour.
      out += "DURATION:PT0S\r\n";

      // The summaries, the times and the azimuths are the program's own
      // texts: nothing in them to escape but the comma before an azimuth.
      line += "SUMMARY:";
      put_summary(kind, summary);
      if (!e.azimuth.empty()) {
        line += "\\, azimuth ";
        line += e.azimuth;
        line += "\u00b0";
      }
      put_line();

      line += "DESCRIPTION:";
      put_summary(kind, summary);
      line += " at ";
      line += e.time.view().substr(11, 5);
      line += ' ';
      append_ics_escaped(line,
                         e.abbreviation.empty() ? std::string_view(e.offset) : e.abbreviation);
      line += description_end;
      put_line();

      out += place_lines;
      out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
    }
  }
  if (any) return;

  // A date without any of the chosen events (a polar day or night, or a
  // date the Moon does not rise) is one all-day event that names the state
  // of each body whose events were chosen: the calendar is never empty.
  std::string summary;
  std::string bodies;  // "sun-twilight-moon", for the UID
  const auto add = [&](std::string_view body, std::string_view state) {
    if (!summary.empty()) summary += "; ";
    summary += state;
    bodies += body;
    bodies += '-';
  };
  if (events_.sunrise || events_.sunset) add("sun", sun_state_text(r.sun_state));
  if (events_.twilight_begin || events_.twilight_end) {
    add("twilight" + angle, twilight_state_text(r.twilight_state, angle));
  }
  if (events_.moonrise || events_.moonset) add("moon", moon_state_text(r.moon_state));
  // A date the zone's clocks skip has no hours for any body to be in.
  if (r.sun_state == kSkippedDateState) summary = "Date skipped by the zone's clocks";
  const astro::CalendarDate next = astro::calendar_date_of(r.julian_day + 1);
  out += "BEGIN:VEVENT\r\n";
  line += uid_start;
  line += bodies;
  line += "state";
  line += uid_end;
  put_line();
  out += stamp_line_;
  line += "DTSTART;VALUE=DATE:";
  append_compact_date(line, r.date);
  put_line();
  line += "DTEND;VALUE=DATE:";
  put_digits(line, next.year, 4);
  put_digits(line, next.month, 2);
  put_digits(line, next.day, 2);
  put_line();
  line += "SUMMARY:";
  append_ics_escaped(line, summary);
  put_line();
  line += "DESCRIPTION:";
  append_ics_escaped(line, summary);
  line += description_end;
  put_line();
  out += place_lines;
  out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
}

}  // namespace varnel
