#include "present/export_json.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace varnel {
namespace {

// One JSON object written straight into a line: a whole range streams at
// the speed of the engine, without a document tree per date. Keys are
// written in a fixed order; strings are escaped as RFC 8259 asks.
class ObjectWriter {
 public:
  // Appends to out; finish() cuts out back to what was written.
  explicit ObjectWriter(std::string& out) : out_(out), used_(out.size()) {}

  void open() {
    put('{');
    first_ = true;
  }
  void close() {
    put('}');
    first_ = false;
  }
  // "key": ready for a value.
  void key(std::string_view name) {
    // The keys are the program's own: nothing in them to escape.
    char* p = room(name.size() + 4);
    if (!first_) *p++ = ',';
    first_ = false;
    *p++ = '"';
    p += name.copy(p, name.size());
    *p++ = '"';
    *p++ = ':';
    used_ = static_cast<std::size_t>(p - out_.data());
  }
  void object(std::string_view name) {
    key(name);
    open();
  }
  // "name":[ ... ]: elements are objects, each begun with element().
  void array(std::string_view name) {
    key(name);
    put('[');
    first_ = true;
  }
  void element() {
    if (!first_) put(',');
    open();
  }
  void close_array() {
    put(']');
    first_ = false;
  }
  void text(std::string_view name, std::string_view value) {
    key(name);
    string(value);
  }
  void text_or_null(std::string_view name, std::string_view value) {
    key(name);
    if (value.empty()) {
      put("null");
    } else {
      string(value);
    }
  }
  // A number text of the screen (already in JSON's number form) or null.
  void number_or_null(std::string_view name, std::string_view value) {
    key(name);
    put(value.empty() ? std::string_view("null") : value);
  }
  void raw(std::string_view name, std::string_view value) {
    key(name);
    put(value);
  }
  void end_line() {
    put('\n');
    out_.resize(used_);
  }

 private:
  // Room for size more bytes after the written ones. The text grows by
  // about a line at a time and is cut to its length at the end of the
  // line, so a byte costs a store rather than a string's own append.
  static constexpr std::size_t kStep = 2048;
  char* room(std::size_t size) {
    if (used_ + size > out_.size()) out_.resize(used_ + size + kStep);
    return out_.data() + used_;
  }
  void put(char c) {
    *room(1) = c;
    ++used_;
  }
  void put(std::string_view text) {
    text.copy(room(text.size()), text.size());
    used_ += text.size();
  }

  // A string escaped as RFC 8259 asks: the runs between the bytes that
  // need an escape are copied whole.
  void string(std::string_view value) {
    static constexpr std::array<bool, 256> kEscaped = [] {
      std::array<bool, 256> bytes{};
      for (int c = 0; c < 0x20; ++c) bytes[static_cast<std::size_t>(c)] = true;
      bytes['"'] = bytes['\\'] = true;
      return bytes;
    }();
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t i = 0;
    while (i < value.size() && !kEscaped[static_cast<unsigned char>(value[i])]) ++i;
    if (i == value.size()) {  // nothing to escape, as nearly always
      char* p = room(value.size() + 2);
      *p++ = '"';
      p += value.copy(p, value.size());
      *p++ = '"';
      used_ = static_cast<std::size_t>(p - out_.data());
      return;
    }
    put('"');
    std::size_t run = 0;  // start of the bytes not yet copied
    for (; i < value.size(); ++i) {
      const char c = value[i];
      const auto byte = static_cast<unsigned char>(c);
      if (!kEscaped[byte]) continue;
      put(value.substr(run, i - run));
      run = i + 1;
      if (byte < 0x20) {
        const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]};
        put(std::string_view(escape, sizeof escape));
      } else {
        const char escape[] = {'\\', c};
        put(std::string_view(escape, sizeof escape));
      }
    }
    put(value.substr(run));
    put('"');
  }

  std::string& out_;
  std::size_t used_;  // bytes of out_ written
  bool first_ = true;
};

std::string_view integer_text(int value, char (&digits)[16]) {
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return {digits, static_cast<std::size_t>(end - digits)};
}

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

void JsonExport::write_day(const ExportSite& site, const ExportRecord& r, std::string& line) {
  ObjectWriter w(line);
  char digits[16];
  w.open();
  w.text("date", r.date);
  w.text("weekday", r.weekday);
  w.raw("julian_day", integer_text(r.julian_day, digits));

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
  w.raw("angle", integer_text(site.twilight_angle, digits));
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
  w.end_line();
}

}  // namespace varnel
