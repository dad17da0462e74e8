/*
 * Turns one computed day into the record the export formatters write out. Each search's crossings
 * are first split by kind into lists of events, and the single fields for the screen are then
 * copied from those lists, so the lists must be complete before fill_screen_fields runs. Events
 * made here hold minutes and perhaps an azimuth, but no time, offset or abbreviation text. The
 * date and instant texts are built apart from the record, from plain numbers.
 */
#include "present/export_record.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "astro/angles.h"
#include "present/field_rules.h"

namespace varnel {
namespace {

using astro::CrossingKind;
using astro::EventStatus;

// hh:mm of a time as the screen cuts it: whole hours by floor, minutes by
// whole_minutes_of.
int shown_minutes_of(float time) {
  // 18.5 hours gives 18 * 60 + 30 = 1110.
  return static_cast<int>(std::floor(time)) * 60 + static_cast<int>(astro::whole_minutes_of(time));
}

ExportEvent shown_event(const astro::Crossing& crossing, bool with_azimuth) {
  ExportEvent event;
  event.shown_minutes = shown_minutes_of(crossing.time);
  // Without an azimuth the field stays empty, as for twilight, where the JSON export leaves the
  // key out.
  if (with_azimuth) event.azimuth = azimuth_text(crossing.azimuth);
  return event;
}

// Every crossing of the kind, in time order.
std::vector<ExportEvent> shown_all(const astro::EventSearch& search, CrossingKind kind,
                                   bool with_azimuth = true) {
  std::vector<ExportEvent> events;
  for (const astro::Crossing& c : search.crossings.all()) {
    if (c.kind == kind) events.push_back(shown_event(c, with_azimuth));
  }
  return events;
}

}  // namespace

std::string_view event_state_name(EventStatus status) {
  switch (status) {
    case EventStatus::kNoRising:
      return "no_rise";
    case EventStatus::kNoSetting:
      return "no_set";
    case EventStatus::kBelowAllDay:
      return "always_down";
    case EventStatus::kAboveAllDay:
      return "always_up";
    // Leaves the switch for the final return, which a status not listed here reaches too.
    case EventStatus::kBothFound:
      break;
  }
  return "rises_and_sets";
}

// Only the two all-day states get words of their own; a twilight with one crossing missing shares
// "no_rise" or "no_set" with the Sun and Moon.
std::string_view twilight_state_name(EventStatus status) {
  switch (status) {
    case EventStatus::kBelowAllDay:
      return "always_dark";
    case EventStatus::kAboveAllDay:
      return "never_dark";
    default:
      return event_state_name(status);
  }
}

ExportRecord export_record(const astro::DayResult& day, bool skipped_date) {
  ExportRecord r;
  r.julian_day = day.julian_day;

  // A skipped date changes only the three state words; the lists and numbers are still filled from
  // the day.
  r.sun_state = skipped_date ? kSkippedDateState : event_state_name(day.sun.events.status);
  r.sunrises = shown_all(day.sun.events, CrossingKind::kRising);
  r.sunsets = shown_all(day.sun.events, CrossingKind::kSetting);
  // 15 degrees make an hour: 281.7 / 15 = 18.78, written "18:46".
  r.sun_ra = clock_text(static_cast<float>(day.sun.right_ascension / 15));
  r.sun_dec = declination_text(day.sun.declination);
  r.equation_of_time = equation_text(day.sun.equation_of_time);

  const astro::TwilightDay& twilight = day.twilight;
  r.twilight_state = skipped_date ? kSkippedDateState : twilight_state_name(twilight.events.status);
  r.twilight_begins = shown_all(twilight.events, CrossingKind::kRising, false);
  r.twilight_ends = shown_all(twilight.events, CrossingKind::kSetting, false);
  r.darkness = darkness_text(twilight.darkness);

  const astro::EventSearch& moon = day.moon.events;
  r.moon_state = skipped_date ? kSkippedDateState : event_state_name(moon.status);
  r.moonrises = shown_all(moon, CrossingKind::kRising);
  r.moonsets = shown_all(moon, CrossingKind::kSetting);
  // Needs all six lists, so it stands after the last of them is filled.
  fill_screen_fields(r);
  r.moon_ra = clock_text(static_cast<float>(day.moon.right_ascension / 15));
  r.moon_dec = declination_text(day.moon.declination);
  // The engine gives a new Moon the age 0.
  r.moon_age = age_text(day.moon.age);
  r.moon_phase = phase_name(day.moon.phase);
  // A tiny fraction's text can be too long for the picture, which would leave the field empty; 0
  // is written instead.
  const double colongitude =
      day.moon.colongitude < kSmallestColongitudeText ? 0 : day.moon.colongitude;
  r.colongitude = colongitude_text(colongitude);
  return r;
}

namespace {

// Fills exactly width places from the right, padding with zeros: 7 in two places is "07". Higher
// digits that don't fit are dropped, and value must not be negative.
char* put_digits(char* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

}  // namespace

DateText export_date_text(int year, int month, int day) {
  DateText text;
  char* p = put_digits(text.data(), year, 4);
  *p++ = '-';
  p = put_digits(p, month, 2);
  *p++ = '-';
  p = put_digits(p, day, 2);
  text.resize(static_cast<std::size_t>(p - text.data()));
  return text;
}

InstantText export_instant_text(const DateText& local_date, int minute_of_day,
                                std::string_view offset) {
  InstantText text;
  char* p = text.data();
  const std::string_view date = local_date;
  p += date.copy(p, date.size());
  *p++ = 'T';
  p = put_digits(p, minute_of_day / 60, 2);
  *p++ = ':';
  p = put_digits(p, minute_of_day % 60, 2);
  // Date, "T" and hh:mm take 16 characters, so 8 of the 24 remain for the offset; a longer one is
  // cut.
  const std::size_t room = text.data() + 24 - p;
  p += offset.copy(p, offset.size() < room ? offset.size() : room);
  text.resize(static_cast<std::size_t>(p - text.data()));
  return text;
}

// The single fields are copies: a later change to a list's event reaches them only when this is
// called again.
void fill_screen_fields(ExportRecord& r) {
  const auto last = [](const std::vector<ExportEvent>& events) {
    return events.empty() ? std::nullopt : std::optional<ExportEvent>(events.back());
  };
  // The Sun's and twilight's fields keep the last of each kind, as the
  // screen does (twilight's also on a date that has only one of them).
  r.sunrise = last(r.sunrises);
  r.sunset = last(r.sunsets);
  r.twilight_begin = last(r.twilight_begins);
  r.twilight_end = last(r.twilight_ends);
  // The Moon's rows: the first rising and setting, then the last of each on
  // the row below when there is more than one.
  for (const auto& [list, slots] :
       {std::pair{&r.moonrises, &r.moonrise}, {&r.moonsets, &r.moonset}}) {
    (*slots)[0] = list->empty() ? std::nullopt : std::optional<ExportEvent>(list->front());
    (*slots)[1] = list->size() > 1 ? last(*list) : std::nullopt;
  }
}

// Pointers to the events inside the record's lists, grouped by list rather than by time. They hold
// only while the record lives and its lists aren't resized, and they don't cover the copies in the
// single fields.
std::vector<ExportEvent*> list_events(ExportRecord& r) {
  std::vector<ExportEvent*> events;
  for (std::vector<ExportEvent>* list :
       {&r.sunrises, &r.sunsets, &r.twilight_begins, &r.twilight_ends, &r.moonrises, &r.moonsets}) {
    for (ExportEvent& event : *list) events.push_back(&event);
  }
  return events;
}

}  // namespace varnel
