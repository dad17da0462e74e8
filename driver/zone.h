#pragma once
// Time zones of the command line for scripts: a zone of the system's time
// zone database, a fixed offset, or the configuration file's classic zone.
//
// A date is computed with one offset (the engine searches the 24 hours from
// local midnight at that offset); each event is then shown with the offset
// in effect at its own instant, so an event before a changeover keeps the
// old offset.
//
// A zone is a value: opening it reads what it needs once, and every query
// after that only reads it, so any number of threads may ask one zone at
// once. Nothing of the process (the TZ variable, the C library's zone) is
// read or changed by a query.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "driver/cli_options.h"
#include "driver/zone_offset.h"
#include "present/records.h"

namespace varnel {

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
  // True for the configuration file's zone, whose offsets follow the date
  // rather than the instant.
  virtual bool is_classic() const { return false; }
};

struct ZoneOpen {
  std::unique_ptr<TimeZone> zone;
  std::string error;  // when zone is null: one line saying why
};

// Opens a zone written as a fixed offset ("+05:45", "-3", "UTC-3",
// "UTC+5:30", "UTC", "Z") or as a name of the time zone database under
// zoneinfo_dir (a name is never a path out of that directory). A zone file
// that cannot be read whole is refused, never taken as UTC.
ZoneOpen open_zone(const std::string& text,
                   const std::string& zoneinfo_dir = "/usr/share/zoneinfo");

// Where the system keeps its own zone.
struct SystemZoneSource {
  std::optional<std::string> tz_variable;  // TZ; nullopt when unset
  std::string localtime_path = "/etc/localtime";
  std::string zoneinfo_dir = "/usr/share/zoneinfo";
};

// The system's zone: the TZ variable when it is set (a zone name, ":name",
// a path of a zone file, or a rule such as "EST5EDT,M3.2.0,M11.1.0"; empty
// is UTC), else the zone the local time file links to in the database
// (named as the database names it), else that file itself (named by its
// path), else UTC.
ZoneOpen open_system_zone(const SystemZoneSource& source);

// The configuration file's zone: a named zone (Atlantic .. Pacific) with the
// built-in daylight-time rule, or an international zone with its daylight
// flag. Each date keeps one offset for all its events, as the results
// screen shows them.
std::unique_ptr<TimeZone> classic_zone(const SiteConfig& site);

// The offset the zone shows an instant with: that of the instant's own
// local date (found from its UT date) for the classic zone, that of the
// instant for the others.
ZoneOffset offset_at_instant(const TimeZone& zone, std::int64_t utc_seconds);

// The date on the zone's clock at an instant.
CalendarDate local_date_at(const TimeZone& zone, std::int64_t utc_seconds);

}  // namespace varnel
