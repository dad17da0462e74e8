#pragma once
// A date's events as its local civil date holds them, for the exports and
// the event search.
//
// The engine searches the 24 hours from local midnight at one offset (the
// date's offset at noon). A local date runs from the first instant its clock
// shows to the first instant of the next date: 24 hours, 23 or 25 on a
// changeover night, none at all on a date the zone skips. Its events are the
// crossings whose minute (each crossing's instant rounded to the minute, as
// the screens show it) falls within it, each on one date only: a crossing
// of the last half minute before midnight shows as the next date's 00:00 and
// is that date's. They come from the searches that cover the date's hours
// (its own, one counted from its first instant, one counted to its last) and
// the last half minute of the search before it.
//
// Two searches meet at each midnight. For the Moon each takes the target of
// its own noon, and a moonrise within seconds of midnight can fall on both
// sides of it (found twice) or on neither (found by none): where the two
// searches disagree on which side of its target the body is at midnight,
// that crossing is kept once, and given the instant of midnight when neither
// found it.
//
// The configuration file's classic zone keeps one offset for all of a date:
// its date is the 24 hours from midnight at that offset, as the results
// screen shows them.

#include <cstdint>

#include "astro/day_result.h"
#include "astro/observer.h"
#include "driver/zone.h"
#include "driver/zoned_day.h"

namespace varnel {

using CivilSite = astro::Observer;

// Where a local date lies: from start up to (not including) end, seconds
// from 1970-01-01T00:00Z. start == end: the zone's clocks skip the date.
struct CivilBounds {
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool skipped() const { return start == end; }
};

// The bounds of the date julian_day in the zone.
CivilBounds civil_bounds(const TimeZone& zone, std::int32_t julian_day);

// One date as the engine searched it: the results at the date's offset and
// the instant its 24 hours begin, with the date's bounds.
struct CivilDay {
  std::int32_t julian_day = 0;
  astro::DayResult searched;
  std::int64_t searched_from = 0;
  CivilBounds bounds;
};

// The date computed at its offset, as the command line's exports compute it
// (the day count of the local midnight that ends it), with its bounds.
CivilDay civil_day(const TimeZone& zone, const CivilSite& site, std::int32_t julian_day);

// The civil date of `date`, whose neighbours with hours (the nearest dates
// before and after it that the zone does not skip) are before and after:
// the searched results with each search's crossings those of the civil
// date, in time order, their times in hours after midnight_utc (the date's
// first instant), and its statuses; twilight's darkness is the date's hours
// below the twilight angle. Every other value is the one at the date's
// offset.
ZonedDay civil_date(const CivilDay& before, const CivilDay& date, const CivilDay& after,
                    const CivilSite& site);

// The civil date julian_day in the zone, its neighbours computed too.
ZonedDay civil_date_at(const TimeZone& zone, const CivilSite& site, std::int32_t julian_day);

// The first instant of the local date julian_day in the zone (of the next
// date when the zone skips this one).
std::int64_t civil_midnight(const TimeZone& zone, std::int32_t julian_day);

// The seconds after midnight of a crossing time as the screens show it:
// whole hours by floor, then the whole minutes of the fraction.
std::int64_t shown_seconds(float time);

}  // namespace varnel
