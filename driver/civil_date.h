#pragma once
// A date of a zone whose clocks change in the night, taken as its local
// civil date for the exports and the event search.
//
// The engine searches the 24 hours from local midnight at the date's own
// (noon) offset. On a changeover date those hours begin an hour early or
// late: after clocks go back, the hour after midnight belonged to no date
// (a moonset at 0:51 a.m. was never reported); before clocks go forward,
// the hour before midnight belonged to two. Here the crossings are those of
// the hours from the local midnight that starts the date to the one that
// ends it (23 or 25 of them), counted from the first; every other value is
// the one at the date's offset. A date without a change comes back as it was.

#include <cstdint>

#include "astro/day_result.h"
#include "astro/observer.h"
#include "driver/zone.h"
#include "driver/zoned_day.h"

namespace varnel {

using CivilSite = astro::Observer;

// at_offset: the date computed at the date's offset, its 24 hours beginning
// at midnight_utc (seconds from 1970-01-01T00:00Z). The configuration file's
// classic zone keeps one offset for the whole date and is never changed.
ZonedDay civil_date(const astro::DayResult& at_offset, std::int64_t midnight_utc,
                    const TimeZone& zone, const CivilSite& site);

// The first instant of the local date julian_day in the zone.
std::int64_t civil_midnight(const TimeZone& zone, std::int32_t julian_day);

// The seconds after midnight of a crossing time as the screens show it:
// whole hours by floor, then the whole minutes of the fraction.
std::int64_t shown_seconds(float time);

}  // namespace varnel
