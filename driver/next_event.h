#pragma once
// The events a script can wait for (sunrise, dusk, moonset ...): their
// names, the offset that shifts them, the instants they happen on a date,
// the next one after a given instant, and whether it is day, twilight or
// night at an instant. Instants are seconds since the Unix epoch (UTC); each
// event stands at the whole minute the results screen shows for it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/day_result.h"
#include "driver/zone_offset.h"
#include "driver/zoned_day.h"

namespace varnel {

enum class SkyEvent {
  kSunrise,
  kSunset,
  kDawn,  // morning twilight begins
  kDusk,  // evening twilight ends
  kMoonrise,
  kMoonset,
  kDarknessStart,  // the hours of darkness begin: the end of evening twilight
  kDarknessEnd,    // they end: the beginning of morning twilight
};

// "sunrise" ... "darkness-end"; nullopt for any other word.
std::optional<SkyEvent> parse_sky_event(std::string_view name);
std::string_view sky_event_name(SkyEvent event);
// Every name, for messages: "sunrise, sunset, ..., darkness-end".
std::string sky_event_names();

// An offset written ±HH:MM (the sign may be left out for a later moment),
// HH 00..23 and MM 00..59: signed seconds; nullopt when malformed.
std::optional<std::int64_t> parse_event_offset(std::string_view text);

// The site's dates and zone as the search needs them.
struct EventSite {
  // The date of a Julian day number, computed for the site.
  std::function<ZonedDay(std::int32_t julian_day)> compute;
  // The zone's offset in effect at an instant.
  std::function<ZoneOffset(std::int64_t instant)> offset_at;
};

// The instants an event happens on a date, in time order (the Moon may rise
// twice); none when it does not happen. Darkness starts and ends only on
// dates whose hours of darkness are counted (twilight's status is 0).
std::vector<std::int64_t> event_instants(const ZonedDay& day, SkyEvent event);

// How far ahead the search looks, in dates.
inline constexpr int kMostDaysAhead = 366;

// The first instant of the event, shifted by offset, that is not before
// not_before. The search starts the date before first_day (a shifted event
// of that date may still lie ahead) and goes on day by day through
// first_day + kMostDaysAhead; nullopt when it finds none.
std::optional<std::int64_t> find_next_event(const EventSite& site, std::int32_t first_day,
                                            std::int64_t not_before, SkyEvent event,
                                            std::int64_t offset);

enum class SkyState { kDay, kTwilight, kNight };
std::string_view sky_state_name(SkyState state);  // "day", "twilight", "night"

// The sky at an instant that falls on the date `day`: day while the Sun is
// up, twilight while it is below the horizon but above the twilight angle,
// night below it.
SkyState sky_state_at(const EventSite& site, std::int32_t day, std::int64_t instant);

// An instant as local ISO 8601 time with the offset the site's zone shows
// it with: "2027-03-14T07:42-04:00".
std::string local_time_at(const EventSite& site, std::int64_t instant);

}  // namespace varnel
