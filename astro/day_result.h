#pragma once
// One date's results as a plain value: everything the engine computes for
// the Sun, twilight and the Moon, with no formatting, no output modes and no
// I/O. Every output (the results screen and its kept texts, the printouts,
// the one line, the exports and the charts) is made from this one value.

#include <array>
#include <cstdint>
#include <span>

#include "astro/observer.h"

namespace varnel::astro {

// How a search over the 24 hours of a date went.
enum class EventStatus : std::int16_t {
  kBothFound = 0,    // at least one rising and one setting (or none at all, at exactly 0)
  kNoRising = 1,     // only settings
  kNoSetting = 2,    // only risings
  kBelowAllDay = 3,  // never rises: down all day (for twilight: dark all day)
  kAboveAllDay = 4,  // never sets: up all day (for twilight: never dark)
};

enum class CrossingKind { kRising, kSetting };

// One crossing of the search's zenith distance.
struct Crossing {
  CrossingKind kind = CrossingKind::kRising;
  float time = 0;     // hours after local midnight, half a minute added
  float azimuth = 0;  // degrees from north through east, in [0, 360]
};

// The crossings of one search in time order: at most two in each hour (a
// crossing and its return), so never more than 48.
class CrossingList {
 public:
  static constexpr int kCapacity = 48;

  // The slots are written as crossings are added and only those are ever
  // read or copied: a day's result is made for every date of a range, and
  // clearing or copying all 48 slots of its three lists would cost more
  // than the searches' bookkeeping.
  CrossingList() {}
  CrossingList(const CrossingList& other) { copy_from(other); }
  CrossingList& operator=(const CrossingList& other) {
    if (this != &other) copy_from(other);
    return *this;
  }
  ~CrossingList() = default;

  void clear() { size_ = 0; }
  void add(const Crossing& crossing) {
    if (size_ < kCapacity) items_[size_++] = crossing;
  }
  std::span<const Crossing> all() const { return {items_, static_cast<std::size_t>(size_)}; }
  int count(CrossingKind kind) const {
    int n = 0;
    for (const Crossing& c : all()) n += c.kind == kind;
    return n;
  }
  // The index-th crossing of that kind (0 is the first); null when there is none.
  const Crossing* nth(CrossingKind kind, int index) const {
    for (const Crossing& c : all()) {
      if (c.kind == kind && index-- == 0) return &c;
    }
    return nullptr;
  }
  // The last crossing of that kind: the one a single field keeps; null when none.
  const Crossing* last(CrossingKind kind) const {
    const Crossing* found = nullptr;
    for (const Crossing& c : all()) {
      if (c.kind == kind) found = &c;
    }
    return found;
  }

 private:
  void copy_from(const CrossingList& other) {
    size_ = other.size_;
    for (int i = 0; i < size_; ++i) items_[i] = other.items_[i];
  }

  union {
    Crossing items_[kCapacity];  // the first size_ hold the crossings
  };
  int size_ = 0;
};

// A search's status and the crossings it found.
struct EventSearch {
  EventStatus status = EventStatus::kBothFound;
  CrossingList crossings;

  const Crossing* last_rising() const { return crossings.last(CrossingKind::kRising); }
  const Crossing* last_setting() const { return crossings.last(CrossingKind::kSetting); }
};

struct SunDay {
  double right_ascension = 0;  // degrees in [0, 360), at local noon
  double declination = 0;      // degrees, at local noon
  float equation_of_time = 0;  // minutes of time at 12h UT, positive when the Sun is ahead
  EventSearch events;          // sunrise and sunset
};

struct TwilightDay {
  std::int16_t angle = kDefaultTwilightAngle;  // degrees below the horizon
  EventSearch events;  // risings begin morning twilight, settings end evening twilight
  float morning = 0;   // the last beginning found; 0 when none
  float evening = 0;   // the last end found; 0 when none
  float darkness = 0;  // hours between the end of twilight and its beginning, 0..24
};

struct MoonDay {
  double right_ascension = 0;  // degrees in [0, 360), at the midnight that ends the date
  double declination = 0;      // degrees, at that midnight
  double phase = 0;            // elongation from the Sun, degrees in (0, 360]
  double colongitude = 0;      // degrees in (0, 360]
  double sun_longitude = 0;    // the Sun's longitude at D, degrees
  double sun_anomaly = 0;      // the Sun's mean anomaly at D, degrees (not reduced)
  float age = 0;               // days since new moon; exactly 0 below a phase of 1.3 degrees
  EventSearch events;          // moonrise and moonset
};

struct DayResult {
  // The date's identity.
  double year = 2000, month = 1, day = 1;
  std::int32_t julian_day = 2451545;  // Julian day number of the date
  double day_count = 0;               // D: days from 1980 January 0.0 UT of the Moon's instant

  SunDay sun;
  TwilightDay twilight;
  MoonDay moon;
};

}  // namespace varnel::astro
