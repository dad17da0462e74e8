#pragma once
// A zone of the time zone database as a table computed once when the zone is
// opened: the instants its local time changes and the type of local time
// each change begins. It is read from the zone's compiled file (the 64-bit
// data of its version 2 and later, the 32-bit data of a version 1 file), and
// the rule the file ends with is expanded for the years after its last
// listed change, through kLastTableYear. Looking an instant up is a binary
// search of a table nobody changes, so any number of threads may do it at
// once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/zone_rule.h"

namespace varnel {

// The last year of UT whose changes the table holds (the dates go to 2200,
// their events a day further).
inline constexpr int kLastTableYear = 2201;

struct ZoneTable {
  std::vector<LocalTimeType> types;
  std::vector<std::int64_t> change_at;   // UT seconds, ascending
  std::vector<std::uint16_t> type_from;  // the type from change_at[i] on
  std::uint16_t type_before_first_change = 0;

  // The index into types of the local time at an instant.
  std::size_t type_index_at(std::int64_t utc_seconds) const;
  const LocalTimeType& type_at(std::int64_t utc_seconds) const {
    return types[type_index_at(utc_seconds)];
  }
};

struct ZoneTableRead {
  ZoneTable table;
  std::string error;  // empty when the file was read; else what is wrong with it
  bool ok() const { return error.empty(); }
};

// The table of a compiled zone file's bytes (starting "TZif").
ZoneTableRead read_zone_table(std::string_view bytes);

// The table of a rule alone ("EST5EDT,M3.2.0,M11.1.0"), for every year of
// the dates and those around them.
ZoneTable rule_table(const ZoneRule& rule);

}  // namespace varnel
