#include "present/export_csv.h"

#include <array>
#include <charconv>
#include <vector>

namespace varnel {
namespace {

// The bytes that make a field quoted (RFC 4180): comma, quote, line ends.
constexpr std::array<bool, 256> kQuotedBytes = [] {
  std::array<bool, 256> bytes{};
  for (const unsigned char c : {',', '"', '\r', '\n'}) bytes[c] = true;
  return bytes;
}();

bool needs_quotes(std::string_view field) {
  for (const char c : field) {
    if (kQuotedBytes[static_cast<unsigned char>(c)]) return true;
  }
  return false;
}

// A field quoted when it holds a comma, a quote or a line end; a quote
// inside is doubled. Runs between quotes are copied whole.
void add_field(std::string& row, std::string_view field, bool first) {
  if (!first) row += ',';
  if (!needs_quotes(field)) {
    row += field;
    return;
  }
  row += '"';
  for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
    row.append(field.data(), quote + 1);
    row += '"';
    field.remove_prefix(quote + 1);
  }
  row += field;
  row += '"';
}

std::string_view integer(std::int64_t value, NumberText& scratch) {
  const auto end = std::to_chars(scratch.data(), scratch.data() + 16, value).ptr;
  scratch.resize(static_cast<std::size_t>(end - scratch.data()));
  return scratch;
}

std::string_view time_of(const std::optional<ExportEvent>& event) {
  return event ? event->time.view() : std::string_view();
}
std::string_view azimuth_of(const std::optional<ExportEvent>& event) {
  return event ? event->azimuth.view() : std::string_view();
}

// One column: its name in the header row and its field in each date's row.
struct Column {
  std::string_view name;
  std::string_view (*field)(const ExportSite&, const ExportRecord&, NumberText& scratch);
};

using S = const ExportSite&;
using R = const ExportRecord&;
using N = NumberText&;

// The columns, in order.
constexpr Column kColumns[] = {
    {"date", [](S, R r, N) -> std::string_view { return r.date; }},
    {"weekday", [](S, R r, N) -> std::string_view { return r.weekday; }},
    {"julian_day", [](S, R r, N n) { return integer(r.julian_day, n); }},
    {"latitude", [](S s, R, N) -> std::string_view { return s.latitude_text; }},
    {"longitude", [](S s, R, N) -> std::string_view { return s.longitude_text; }},
    {"zone", [](S s, R, N) -> std::string_view { return s.zone_name; }},
    {"zone_offset", [](S, R r, N) -> std::string_view { return r.zone_offset; }},
    {"zone_abbreviation", [](S, R r, N) -> std::string_view { return r.zone_abbreviation; }},
    {"sun_state", [](S, R r, N) { return r.sun_state; }},
    {"sunrise", [](S, R r, N) { return time_of(r.sunrise); }},
    {"sunrise_azimuth", [](S, R r, N) { return azimuth_of(r.sunrise); }},
    {"sunset", [](S, R r, N) { return time_of(r.sunset); }},
    {"sunset_azimuth", [](S, R r, N) { return azimuth_of(r.sunset); }},
    {"sun_right_ascension", [](S, R r, N) -> std::string_view { return r.sun_ra; }},
    {"sun_declination", [](S, R r, N) -> std::string_view { return r.sun_dec; }},
    {"equation_of_time", [](S, R r, N) -> std::string_view { return r.equation_of_time; }},
    {"twilight_angle", [](S s, R, N n) { return integer(s.twilight_angle, n); }},
    {"twilight_state", [](S, R r, N) { return r.twilight_state; }},
    {"twilight_begin", [](S, R r, N) { return time_of(r.twilight_begin); }},
    {"twilight_end", [](S, R r, N) { return time_of(r.twilight_end); }},
    {"darkness_hours", [](S, R r, N) -> std::string_view { return r.darkness; }},
    {"moon_state", [](S, R r, N) { return r.moon_state; }},
    {"moonrise", [](S, R r, N) { return time_of(r.moonrise[0]); }},
    {"moonrise_azimuth", [](S, R r, N) { return azimuth_of(r.moonrise[0]); }},
    {"moonrise2", [](S, R r, N) { return time_of(r.moonrise[1]); }},
    {"moonrise2_azimuth", [](S, R r, N) { return azimuth_of(r.moonrise[1]); }},
    {"moonset", [](S, R r, N) { return time_of(r.moonset[0]); }},
    {"moonset_azimuth", [](S, R r, N) { return azimuth_of(r.moonset[0]); }},
    {"moonset2", [](S, R r, N) { return time_of(r.moonset[1]); }},
    {"moonset2_azimuth", [](S, R r, N) { return azimuth_of(r.moonset[1]); }},
    {"moon_right_ascension", [](S, R r, N) -> std::string_view { return r.moon_ra; }},
    {"moon_declination", [](S, R r, N) -> std::string_view { return r.moon_dec; }},
    {"moon_age_days", [](S, R r, N) -> std::string_view { return r.moon_age; }},
    {"moon_phase", [](S, R r, N) { return r.moon_phase; }},
    {"moon_colongitude", [](S, R r, N) -> std::string_view { return r.colongitude; }},
};

// The columns after those, each every event of a kind: their times (or
// azimuths) in time order, separated by blanks. Times and azimuths hold no
// byte that needs quotes, so these are written straight into the row.
struct ListColumn {
  std::string_view name;
  std::vector<ExportEvent> ExportRecord::*events;
  bool azimuths;
};

constexpr ListColumn kListColumns[] = {
    {"sunrises", &ExportRecord::sunrises, false},
    {"sunrise_azimuths", &ExportRecord::sunrises, true},
    {"sunsets", &ExportRecord::sunsets, false},
    {"sunset_azimuths", &ExportRecord::sunsets, true},
    {"twilight_begins", &ExportRecord::twilight_begins, false},
    {"twilight_ends", &ExportRecord::twilight_ends, false},
    {"moonrises", &ExportRecord::moonrises, false},
    {"moonrise_azimuths", &ExportRecord::moonrises, true},
    {"moonsets", &ExportRecord::moonsets, false},
    {"moonset_azimuths", &ExportRecord::moonsets, true},
};

void add_list(std::string& out, const std::vector<ExportEvent>& events, bool azimuths) {
  out += ',';
  bool first = true;
  for (const ExportEvent& event : events) {
    if (!first) out += ' ';
    first = false;
    out += azimuths ? event.azimuth.view() : event.time.view();
  }
}

}  // namespace

const std::vector<std::string_view>& csv_columns() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const Column& column : kColumns) names.push_back(column.name);
    for (const ListColumn& column : kListColumns) names.push_back(column.name);
    return names;
  }();
  return kNames;
}

void CsvExport::write_begin(const ExportSite&, std::string& out) {
  bool first = true;
  for (const Column& column : kColumns) {
    add_field(out, column.name, first);
    first = false;
  }
  for (const ListColumn& column : kListColumns) add_field(out, column.name, false);
  out += "\r\n";
}

void CsvExport::write_day(const ExportSite& site, const ExportRecord& r, std::string& out) {
  // The fields first, then the row written in one piece: a quoted field at
  // most doubles, and adds two quotes.
  constexpr std::size_t kCount = std::size(kColumns);
  std::string_view fields[kCount];
  NumberText scratch[kCount];
  std::size_t most = kCount + 2;  // the commas and the line end
  for (std::size_t i = 0; i < kCount; ++i) {
    fields[i] = kColumns[i].field(site, r, scratch[i]);
    most += 2 * fields[i].size() + 2;
  }
  const std::size_t start = out.size();
  out.resize(start + most);
  char* p = out.data() + start;
  for (std::size_t i = 0; i < kCount; ++i) {
    if (i > 0) *p++ = ',';
    const std::string_view field = fields[i];
    // Copied as it is while looking for a byte that needs the quotes; then
    // written again, quoted.
    char* const field_start = p;
    bool quoted = false;
    for (const char c : field) {
      quoted |= kQuotedBytes[static_cast<unsigned char>(c)];
      *p++ = c;
    }
    if (!quoted) continue;
    p = field_start;
    *p++ = '"';
    for (const char c : field) {
      if (c == '"') *p++ = '"';
      *p++ = c;
    }
    *p++ = '"';
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
  for (const ListColumn& column : kListColumns) add_list(out, r.*column.events, column.azimuths);
  out += "\r\n";
}

}  // namespace varnel
