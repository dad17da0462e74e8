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
  kDarknessStart,  // darkness begins: the end of evening twilight
  kDarknessEnd,    // it ends: the beginning of morning twilight
};

// "sunrise" ... "darkness-end"; nullopt for any other word.
std::optional<SkyEvent> parse_sky_event(std::string_view name);
std::string_view sky_event_name(SkyEvent event);
// Every name, for messages: "sunrise, sunset, ..., darkness-end".
std::string sky_event_names();

// An offset of an event, in signed seconds: a sign (none for a later
// moment), then H:MM or HH:MM with an optional :SS (minutes and seconds
// 00..59), or a count of minutes alone (15), or counts with the units h, m
// and s in that order (15m, 90s, 1h30m, 2h0m10s); below 24 hours in all.
// nullopt for any other text.
std::optional<std::int64_t> parse_event_offset(std::string_view text);
// The forms above, for messages and the help.
inline constexpr std::string_view kEventOffsetForms =
    "+-HH:MM, +-H:MM, +-HH:MM:SS, minutes (-15 or -15m), or 90s, 2h, 1h30m; below 24 hours";
// An offset as the messages write it: "-00:15", "+01:30", "-00:15:30".
std::string event_offset_text(std::int64_t seconds);

// How long after its moment --wait still ends at once with status 0: a
// moment passed longer ago (a date given by mistake, a machine that slept
// through it) is refused unless the user asks for it.
inline constexpr std::int64_t kMissedGraceSeconds = 60;

// The site's dates and zone as the search needs them.
struct EventSite {
  // The date of a Julian day number, computed for the site.
  std::function<ZonedDay(std::int32_t julian_day)> compute;
  // The zone's offset in effect at an instant.
  std::function<ZoneOffset(std::int64_t instant)> offset_at;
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

// An instant as local ISO 8601 time with the offset the site's zone shows
// it with: "2027-03-14T07:42-04:00"; with_seconds writes the seconds too.
std::string local_time_at(const EventSite& site, std::int64_t instant, bool with_seconds = false);

}  // namespace varnel
