#include "present/export_json.h"

#include <string_view>

namespace varnel {
namespace {

// One JSON object written straight into a line: a whole range streams at
// the speed of the engine, without a document tree per date. Keys are
// written in a fixed order; strings are escaped as RFC 8259 asks.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) {}

  void open() {
    out_ += '{';
    first_ = true;
  }
  void close() {
    out_ += '}';
    first_ = false;
  }
  // "key": ready for a value.
  void key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    string(name);
    out_ += ':';
  }
  void object(std::string_view name) {
    key(name);
    open();
  }
  // "name":[ ... ]: elements are objects, each begun with element().
  void array(std::string_view name) {
    key(name);
    out_ += '[';
    first_ = true;
  }
  void element() {
    if (!first_) out_ += ',';
    open();
  }
  void close_array() {
    out_ += ']';
    first_ = false;
  }
  void text(std::string_view name, std::string_view value) {
    key(name);
    string(value);
  }
  void text_or_null(std::string_view name, std::string_view value) {
    key(name);
    if (value.empty()) {
      out_ += "null";
    } else {
      string(value);
    }
  }
  // A number text of the screen (already in JSON's number form) or null.
  void number_or_null(std::string_view name, std::string_view value) {
    key(name);
    out_ += value.empty() ? std::string_view("null") : value;
  }
  void raw(std::string_view name, std::string_view value) {
    key(name);
    out_ += value;
  }

 private:
  void string(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    for (char c : value) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (byte < 0x20) {
        out_ += "\\u00";
        out_ += kHex[byte >> 4];
        out_ += kHex[byte & 15];
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }

  std::string& out_;
  bool first_ = true;
};

void event_fields(ObjectWriter& w, const ExportEvent& e, bool with_azimuth) {
  w.text("time", e.time);
  w.text("offset", e.offset);
  w.text_or_null("abbreviation", e.abbreviation);
  if (with_azimuth) w.number_or_null("azimuth", e.azimuth);
  w.close();
}

void event(ObjectWriter& w, std::string_view name, const std::optional<ExportEvent>& e,
           bool with_azimuth) {
  if (!e) {
    w.raw(name, "null");
    return;
  }
  w.object(name);
  event_fields(w, *e, with_azimuth);
}

// Every event of a kind, in time order: [] when there is none.
void events(ObjectWriter& w, std::string_view name, const std::vector<ExportEvent>& list,
            bool with_azimuth) {
  w.array(name);
  for (const ExportEvent& e : list) {
    w.element();
    event_fields(w, e, with_azimuth);
  }
  w.close_array();
}

}  // namespace

std::string JsonExport::day(const ExportSite& site, const ExportRecord& r) {
  std::string line;
  line.reserve(1280);
  ObjectWriter w(line);
  w.open();
  w.text("date", r.date);
  w.text("weekday", r.weekday);
  w.raw("julian_day", std::to_string(r.julian_day));

  w.object("site");
  w.raw("latitude", site.latitude_text);
  w.raw("longitude", site.longitude_text);
  w.text("zone", site.zone_name);
  w.text("offset", r.zone_offset);
  w.text_or_null("abbreviation", r.zone_abbreviation);
  w.close();

  w.object("sun");
  w.text("state", r.sun_state);
  event(w, "rise", r.sunrise, true);
  event(w, "set", r.sunset, true);
  w.text_or_null("right_ascension", r.sun_ra);
  w.number_or_null("declination", r.sun_dec);
  w.text_or_null("equation_of_time", r.equation_of_time);
  events(w, "rises", r.sunrises, true);
  events(w, "sets", r.sunsets, true);
  w.close();

  w.object("twilight");
  w.raw("angle", std::to_string(site.twilight_angle));
  w.text("state", r.twilight_state);
  event(w, "begin", r.twilight_begin, false);
  event(w, "end", r.twilight_end, false);
  w.number_or_null("darkness_hours", r.darkness);
  events(w, "begins", r.twilight_begins, false);
  events(w, "ends", r.twilight_ends, false);
  w.close();

  w.object("moon");
  w.text("state", r.moon_state);
  event(w, "rise", r.moonrise[0], true);
  event(w, "rise2", r.moonrise[1], true);
  event(w, "set", r.moonset[0], true);
  event(w, "set2", r.moonset[1], true);
  w.text_or_null("right_ascension", r.moon_ra);
  w.number_or_null("declination", r.moon_dec);
  w.number_or_null("age_days", r.moon_age);
  w.text("phase", r.moon_phase);
  w.number_or_null("colongitude", r.colongitude);
  events(w, "rises", r.moonrises, true);
  events(w, "sets", r.moonsets, true);
  w.close();

  w.close();
  line += '\n';
  return line;
}

}  // namespace varnel
