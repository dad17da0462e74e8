#include "present/export_json.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace varnel {
namespace {

using Json = nlohmann::ordered_json;

// A number the screen shows, as a JSON number with the same digits; null
// when the screen shows none.
Json number_or_null(const std::string& text) {
  if (text.empty()) return nullptr;
  if (text.find('.') == std::string::npos) {
    long long whole = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return whole;
  }
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return nullptr;
  return value;
}

Json text_or_null(const std::string& text) {
  if (text.empty()) return nullptr;
  return text;
}

Json event_json(const std::optional<ExportEvent>& event, bool with_azimuth) {
  if (!event) return nullptr;
  Json out;
  out["time"] = event->time;
  out["offset"] = event->offset;
  out["abbreviation"] = text_or_null(event->abbreviation);
  if (with_azimuth) out["azimuth"] = number_or_null(event->azimuth);
  return out;
}

}  // namespace

std::string JsonExport::day(const ExportSite& site, const ExportRecord& r) {
  Json out;
  out["date"] = r.date;
  out["weekday"] = r.weekday;
  out["julian_day"] = r.julian_day;
  out["site"] = {{"latitude", site.latitude},
                 {"longitude", site.longitude},
                 {"zone", site.zone_name},
                 {"offset", r.zone_offset},
                 {"abbreviation", text_or_null(r.zone_abbreviation)}};
  out["sun"] = {{"state", r.sun_state},
                {"rise", event_json(r.sunrise, true)},
                {"set", event_json(r.sunset, true)},
                {"right_ascension", text_or_null(r.sun_ra)},
                {"declination", number_or_null(r.sun_dec)},
                {"equation_of_time", text_or_null(r.equation_of_time)}};
  out["twilight"] = {{"angle", site.twilight_angle},
                     {"state", r.twilight_state},
                     {"begin", event_json(r.twilight_begin, false)},
                     {"end", event_json(r.twilight_end, false)},
                     {"darkness_hours", number_or_null(r.darkness)}};
  out["moon"] = {{"state", r.moon_state},
                 {"rise", event_json(r.moonrise[0], true)},
                 {"rise2", event_json(r.moonrise[1], true)},
                 {"set", event_json(r.moonset[0], true)},
                 {"set2", event_json(r.moonset[1], true)},
                 {"right_ascension", text_or_null(r.moon_ra)},
                 {"declination", number_or_null(r.moon_dec)},
                 {"age_days", number_or_null(r.moon_age)},
                 {"phase", r.moon_phase},
                 {"colongitude", number_or_null(r.colongitude)}};
  std::string line = out.dump(-1, ' ', false, Json::error_handler_t::replace);
  line += '\n';
  return line;
}

}  // namespace varnel
