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
#include <vector>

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

// Every event of a date is in the lists, in time order; the single fields
// hold the ones the results screen shows (the Sun's last rising and last
// setting, the Moon's first and, when it has more, last), also where a
// notice covers them there.
struct ExportRecord {
  DateText date;          // "2027-03-14"
  ShortText<12> weekday;  // "Sunday"
  std::int32_t julian_day = 0;
  OffsetText zone_offset;         // offset the date is computed with: "-04:00"
  std::string zone_abbreviation;  // its abbreviation, empty when none

  // rises_and_sets, no_rise, no_set, always_up, always_down, skipped_date
  std::string_view sun_state;
  std::optional<ExportEvent> sunrise, sunset;
  std::vector<ExportEvent> sunrises, sunsets;
  NumberText sun_ra, sun_dec;   // "18:46", "-23.01"
  NumberText equation_of_time;  // "-3m 18s"

  // rises_and_sets, no_rise, no_set, always_dark, never_dark, skipped_date
  std::string_view twilight_state;
  std::optional<ExportEvent> twilight_begin, twilight_end;
  std::vector<ExportEvent> twilight_begins, twilight_ends;
  NumberText darkness;  // hours of the date below the twilight angle: "11.1"

  std::string_view moon_state;
  std::array<std::optional<ExportEvent>, 2> moonrise, moonset;
  std::vector<ExportEvent> moonrises, moonsets;
  NumberText moon_ra, moon_dec, moon_age;
  std::string_view moon_phase;
  NumberText colongitude;
};

// The state names of a search, as the exports write them.
std::string_view event_state_name(astro::EventStatus status);
std::string_view twilight_state_name(astro::EventStatus status);
// The state of every search of a date the zone's clocks skip.
inline constexpr std::string_view kSkippedDateState = "skipped_date";

// Fills every value of the record from the date's result except the
// date, weekday and zone texts and each event's time, offset and
// abbreviation (which need the zone: the driver sets them from shown_minutes).
// skipped_date: a date the zone skips, with no hours and no events.
ExportRecord export_record(const astro::DayResult& day, bool skipped_date = false);

// Every event of the record's lists, for the driver to set their times;
// then fill_screen_fields sets the single fields from the lists again.
std::vector<ExportEvent*> list_events(ExportRecord& record);
void fill_screen_fields(ExportRecord& record);

// "2027-03-14" and "2027-03-14T07:42-04:00": the date and an event's local
// time of the exports (years of four digits).
DateText export_date_text(int year, int month, int day);
// minute_of_day: 0..1439 on the local date; offset as offset_text writes it.
InstantText export_instant_text(const DateText& local_date, int minute_of_day,
                                std::string_view offset);

}  // namespace varnel
