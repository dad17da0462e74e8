#include "driver/site_zone.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "driver/config.h"
#include "driver/zone.h"

namespace varnel {
namespace {

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The names of one list file of the database: field `field` (1-based) of
// the lines whose first field is `kind` (any line but comments when kind
// is empty). A file that is no plain file gives none.
std::vector<std::string> names_in(const std::string& path, std::string_view kind,
                                  std::size_t field) {
  std::vector<std::string> names;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return names;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; fields.size() < field && words >> word;) fields.push_back(word);
    if (fields.size() < field || (!kind.empty() && fields.front() != kind)) continue;
    names.push_back(fields.back());
  }
  return names;
}

}  // namespace

std::string choose_screen_zone(RunState& run, const SiteConfig& site,
                               const std::string& config_path) {
  run.file_zone.reset();
  // --tz wins; the file's zone is then not even opened (opening a zone makes
  // it the clock's zone for today's date).
  if (run.command_line_zone != nullptr || site.database_zone.empty()) {
    run.zone = run.command_line_zone;
    return {};
  }
  ZoneOpen opened = open_zone(site.database_zone);
  run.file_zone = std::move(opened.zone);
  run.zone = run.file_zone.get();
  if (run.zone != nullptr) return {};
  return config_fault_message(config_path,
                              "names a zone on its tz= line that cannot be used: " + opened.error);
}

ClassicZoneFields classic_zone_fields(const TimeZone& zone, double latitude, std::int64_t now_utc) {
  const ZoneOffset now = zone.event_offset(now_utc, {}, {});
  // This year on the zone's clock.
  const int year = calendar_date_of(julian_day_at(now_utc, now.seconds())).year;
  const int january = zone.date_offset({year, 1, 1}).minutes;
  const int july = zone.date_offset({year, 7, 1}).minutes;
  const int standard = std::min(january, july);

  ClassicZoneFields fields;
  fields.standard_zone = static_cast<float>(standard / 60.0);
  fields.daylight_now = now.minutes > standard;
  fields.dst_observed =
      names_a_listed_zone(latitude, fields.standard_zone) ? january != july : fields.daylight_now;
  return fields;
}

std::unique_ptr<TimeZone> open_database_zone(const std::string& name) {
  ZoneOpen opened = open_zone(name);
  // A zone of the database keeps the name it was opened by; a fixed offset
  // is named by its offset ("UTC+05:45").
  if (opened.zone == nullptr || opened.zone->name() != name) return nullptr;
  return std::move(opened.zone);
}

std::vector<std::string> database_zone_names(const std::string& zoneinfo_dir) {
  // tzdata.zi: "Z NAME ..." for a zone, "L TARGET NAME" for a link.
  std::vector<std::string> names = names_in(zoneinfo_dir + "/tzdata.zi", "Z", 2);
  if (!names.empty()) {
    const std::vector<std::string> links = names_in(zoneinfo_dir + "/tzdata.zi", "L", 3);
    names.insert(names.end(), links.begin(), links.end());
  } else {
    names = names_in(zoneinfo_dir + "/zone1970.tab", {}, 3);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> zone_names_matching(const std::vector<std::string>& names,
                                             std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return names;
  const std::string wanted =
      lower_case(typed.substr(first, typed.find_last_not_of(' ') + 1 - first));
  std::vector<std::string> matching;
  for (const std::string& name : names) {
    const std::string lower = lower_case(name);
    if (lower.rfind(wanted, 0) == 0 || lower.find("/" + wanted) != std::string::npos) {
      matching.push_back(name);
    }
  }
  return matching.empty() ? names : matching;
}

}  // namespace varnel
