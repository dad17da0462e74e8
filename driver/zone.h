#pragma once
// Time zones of the command line for scripts: a zone of the system's time
// zone database, a fixed offset, or the configuration file's classic zone.
//
// A date is computed with one offset (the engine searches the 24 hours from
// local midnight at that offset); each event is then shown with the offset
// in effect at its own instant, so an event before a changeover keeps the
// old offset.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "driver/cli_options.h"
#include "present/records.h"

namespace varnel {

// An offset from UT and its abbreviation ("EDT", "BST", "LMT"; empty when
// the zone has none).
struct ZoneOffset {
  int minutes = 0;  // added to UT for local clock time
  float hours = 0;  // the same as the engine is given it (the classic zone's own value)
  std::string abbreviation;
  friend bool operator==(const ZoneOffset&, const ZoneOffset&) = default;
};

class TimeZone {
 public:
  virtual ~TimeZone() = default;
  // The zone's name as shown: "Europe/London", "UTC+05:45", "Eastern".
  virtual std::string name() const = 0;
  // The offset the date is computed with.
  virtual ZoneOffset date_offset(const CalendarDate& date) const = 0;
  // The offset an event at utc_seconds (seconds from 1970-01-01T00:00Z) of
  // that date is shown with.
  virtual ZoneOffset event_offset(std::int64_t utc_seconds, const CalendarDate& date,
                                  const ZoneOffset& date_offset) const = 0;
};

struct ZoneOpen {
  std::unique_ptr<TimeZone> zone;
  std::string error;  // when zone is null: one line saying why
};

// Opens a zone written as a fixed offset ("+05:45", "-3", "UTC-3",
// "UTC+5:30", "UTC", "Z") or as a name of the time zone database under
// zoneinfo_dir (a name is never a path out of that directory).
ZoneOpen open_zone(const std::string& text,
                   const std::string& zoneinfo_dir = "/usr/share/zoneinfo");

// The configuration file's zone: a named zone (Atlantic .. Pacific) with the
// built-in daylight-time rule, or an international zone with its daylight
// flag. Each date keeps one offset for all its events, as the results
// screen shows them.
std::unique_ptr<TimeZone> classic_zone(const SiteConfig& site);

// "+05:45", "-03:00", "+00:00".
std::string offset_text(int minutes);

}  // namespace varnel
