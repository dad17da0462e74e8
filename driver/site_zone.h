#pragma once
// The site's zone of the zone database, kept on the configuration file's
// tz= line: the zone the screens then run in, the five numbers' zone and
// daylight flag that stand for it in the file for every classic reader, and
// the names of the database the setup offers.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_state.h"
#include "present/records.h"

namespace varnel {

inline constexpr std::string_view kZoneinfoDirectory = "/usr/share/zoneinfo";

// Sets run.zone, the zone the screens compute each date in: the --tz of the
// command line (run.command_line_zone) when there is one, else the zone of
// site.database_zone (opened into run.file_zone), else none (the five
// numbers' classic rule). Returns "" or, when the tz= zone cannot be opened,
// the one line that says so, naming config_path; run.zone is then the
// command line's or none.
std::string choose_screen_zone(RunState& run, const SiteConfig& site,
                               const std::string& config_path);

// The zone and daylight flag of the file's five numbers for a zone of the
// database, as a classic reader (which knows only the five listed zones'
// daylight rule and otherwise "daylight time in effect now") fits it best
// at the instant now_utc (seconds since 1970):
//   standard_zone: the zone's standard offset this year in hours (the
//     smaller of its offsets on January 1 and July 1: 1 for Berlin, 5.75 for
//     Kathmandu);
//   dst_observed: for one of the listed zones (names_a_listed_zone at
//     latitude: America/New_York at 40.7 N is Eastern), whether the zone
//     changes to daylight time at all; for any other zone, whether daylight
//     time is in effect at now_utc (the classic International meaning).
// daylight_now: whether daylight time is in effect at now_utc (the setup's
// "in effect" answer).
struct ClassicZoneFields {
  float standard_zone = 0;
  bool dst_observed = false;
  bool daylight_now = false;
};
ClassicZoneFields classic_zone_fields(const TimeZone& zone, double latitude, std::int64_t now_utc);

// The zone of the database a setup's Zone name names ("Europe/Berlin",
// "UTC"); null for anything else, a fixed offset ("+05:45", which belongs
// in the setup's Time Zone field) included.
std::unique_ptr<TimeZone> open_database_zone(const std::string& name);

// The names of the zone database (zones and their links, "Europe/Berlin",
// "US/Eastern"), sorted, from its tzdata.zi or else its zone1970.tab; empty
// when neither can be read.
std::vector<std::string> database_zone_names(
    const std::string& zoneinfo_dir = std::string(kZoneinfoDirectory));

// The names that match what the user typed: those that begin with it or
// with a part after a "/" that begins with it ("berl" finds Europe/Berlin),
// ignoring case; all names when typed is blank or matches none.
std::vector<std::string> zone_names_matching(const std::vector<std::string>& names,
                                             std::string_view typed);

}  // namespace varnel
