#pragma once
// One date's results as the exports carry them: each value as the results
// screen shows it (times cut to the minute, the same roundings and layouts),
// so an export, the screen and the printout of a date never disagree. The
// formatters of present/export_*.h write this record in their format.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "astro/day_result.h"
#include "astro/observer.h"
#include "present/export_numbers.h"

namespace varnel {

// The texts of a date and of its events, held in place (see ShortText).
using DateText = ShortText<12>;     // "2027-03-14"
using OffsetText = ShortText<8>;    // "-04:00"
using InstantText = ShortText<24>;  // "2027-03-14T07:42-04:00"

// A rise, set or twilight event as shown.
struct ExportEvent {
  int shown_minutes = 0;         // hh:mm of the screen as minutes after the date's midnight
  std::int64_t utc_seconds = 0;  // the event's instant, seconds from 1970-01-01T00:00Z
  InstantText time;              // local ISO 8601 with its offset: "2027-03-14T07:42-04:00"
  OffsetText offset;             // "-04:00", the offset in effect at the event
  std::string abbreviation;      // "EDT"; empty when the zone has none
  NumberText azimuth;            // "117.5"; empty for twilight
};

// The site and zone of an export run.
struct ExportSite {
  double latitude = 0, longitude = 0;
  std::string latitude_text, longitude_text;  // as export_number writes them
  std::string zone_name;                      // "Europe/London", "UTC+05:45", "Eastern"
  std::int16_t twilight_angle = astro::kDefaultTwilightAngle;
};

struct ExportRecord {
  DateText date;          // "2027-03-14"
  ShortText<12> weekday;  // "Sunday"
  std::int32_t julian_day = 0;
  OffsetText zone_offset;         // offset the date is computed with: "-04:00"
  std::string zone_abbreviation;  // its abbreviation, empty when none

  std::string_view sun_state;  // rises_and_sets, no_rise, no_set, always_up, always_down
  std::optional<ExportEvent> sunrise, sunset;
  NumberText sun_ra, sun_dec;   // "18:46", "-23.01"
  NumberText equation_of_time;  // "-3m 18s"

  std::string_view twilight_state;  // rises_and_sets, no_rise, no_set, always_dark, never_dark
  std::optional<ExportEvent> twilight_begin, twilight_end;
  NumberText darkness;  // hours: "11.1"

  std::string_view moon_state;
  std::array<std::optional<ExportEvent>, 2> moonrise, moonset;
  NumberText moon_ra, moon_dec, moon_age;
  std::string_view moon_phase;
  NumberText colongitude;
};

// The state names of a search, as the exports write them.
std::string_view event_state_name(astro::EventStatus status);
std::string_view twilight_state_name(astro::EventStatus status);

// Fills every value of the record from the date's result except the
// date, weekday and zone texts and each event's time, offset and
// abbreviation (which need the zone: the driver sets them from shown_minutes).
ExportRecord export_record(const astro::DayResult& day);

// "2027-03-14" and "2027-03-14T07:42-04:00": the date and an event's local
// time of the exports (years of four digits).
DateText export_date_text(int year, int month, int day);
// minute_of_day: 0..1439 on the local date; offset as offset_text writes it.
InstantText export_instant_text(const DateText& local_date, int minute_of_day,
                                std::string_view offset);

}  // namespace varnel
