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

namespace varnel {

enum class SkyEvent {
  kSunrise,
  kSunset,
  kDawn,  // morning twilight begins
  kDusk,  // evening twilight ends
  kMoonrise,
  kMoonset,
  kDarknessStart,  // darkness begins: the end of evening twilight
  kDarknessEnd,    // it ends: the beginning of morning twilight
};

// "sunrise" ... "darkness-end"; nullopt for any other word.
std::optional<SkyEvent> parse_sky_event(std::string_view name);
std::string_view sky_event_name(SkyEvent event);
// Every name, for messages: "sunrise, sunset, ..., darkness-end".
std::string sky_event_names();

// An offset written ±HH:MM (the sign may be left out for a later moment),
// HH 00..23 and MM 00..59: signed seconds; nullopt when malformed.
std::optional<std::int64_t> parse_event_offset(std::string_view text);

// One date computed in a zone: the results, and the instant of the local
// midnight that starts the date at the offset the date was computed with
// (the results' times count hours from it).
struct ZonedDay {
  astro::DayResult result;
  std::int64_t midnight = 0;
};

// The site's dates and zone as the search needs them.
struct EventSite {
  // The date of a Julian day number, computed for the site.
  std::function<ZonedDay(std::int32_t julian_day)> compute;
  // The zone's offset from UTC in seconds in effect at an instant.
  std::function<std::int64_t(std::int64_t instant)> offset_at;
};

// The instants an event happens on a date, in time order (a date may have
// two of a kind); none when it does not happen. Darkness starts at every end
// of evening twilight, which begins a stretch of the Sun below the twilight
// angle, and ends at every beginning of morning twilight, whatever the
// dates around them hold.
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

// An instant as local ISO 8601 time with the offset in effect, to the
// minute: "2027-03-14T07:42-04:00" ("+05:45", "Z" never used). An offset
// with seconds (local mean time before standard zones) is written
// "+HH:MM:SS".
std::string local_iso_time(std::int64_t instant, std::int64_t offset);

}  // namespace varnel
