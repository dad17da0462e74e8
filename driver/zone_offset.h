#pragma once
// The offset of a zone's local time from UT, and the texts written with it.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace varnel {

// An offset from UT in whole minutes and its abbreviation ("EDT", "BST",
// "LMT"; empty when the zone has none). Offsets are shown and computed to
// the minute: times are shown to the minute, and ISO 8601 offsets have no
// seconds.
struct ZoneOffset {
  int minutes = 0;  // added to UT for local clock time
  std::string abbreviation;
  // The configuration file's classic zone gives the engine the hours it
  // stores, which whole minutes need not hold exactly; empty for the others.
  std::optional<float> classic_hours;

  // The configuration file's zone at so many hours: whole minutes for the
  // times shown, the hours themselves for the engine.
  static ZoneOffset of_classic_hours(float hours, std::string abbreviation) {
    return {static_cast<int>(std::lround(static_cast<double>(hours) * 60)), std::move(abbreviation),
            hours};
  }

  // The hours the engine is given for this offset.
  float engine_hours() const {
    return classic_hours ? *classic_hours : static_cast<float>(minutes / 60.0);
  }
  std::int64_t seconds() const { return std::int64_t{minutes} * 60; }
  friend bool operator==(const ZoneOffset&, const ZoneOffset&) = default;
};

// "+05:45", "-03:00", "+00:00".
std::string offset_text(int minutes);

// An instant as local ISO 8601 time at an offset, to the minute:
// "2027-03-14T07:42-04:00"; with_seconds (an event shifted by an offset
// with seconds) writes the seconds too: "2027-03-14T07:26:30-04:00".
std::string local_time_text(std::int64_t utc_seconds, int offset_minutes,
                            bool with_seconds = false);

}  // namespace varnel
