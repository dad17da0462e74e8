#include "present/export_record.h"

#include <cmath>
#include <string_view>

#include "astro/angles.h"
#include "present/field_rules.h"
#include "text/numtext.h"
#include "text/picture.h"

namespace varnel {
namespace {

using astro::CrossingKind;
using astro::EventStatus;

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// A number text without its blanks and without a "+" before it: "117.5", "-23.01".
std::string plain_number(std::string_view text) {
  std::string out = trimmed(text);
  if (!out.empty() && out.front() == '+') out.erase(0, 1);
  // The number texts write no zero before the point (".5", "-.25").
  const std::size_t digits = !out.empty() && out.front() == '-' ? 1 : 0;
  if (out.size() > digits && out[digits] == '.') out.insert(digits, "0");
  return out;
}

std::string rounded(std::string text, int decimals) {
  round_number_text(text, decimals);
  return text;
}

// The field a picture lays the number out in; empty when the layout fails
// (the screen then shows nothing there).
std::string laid_out(char fill, std::string_view number, const FixedPicture& mask) {
  std::string field;
  if (format_picture(fill, number, mask, field) != kPictureOk) return {};
  return field;
}

// hh:mm of a time or right ascension as the screen cuts it: whole hours by
// floor, minutes by whole_minutes_of.
struct ShownClock {
  float hours = 0;
  float minutes = 0;
};
ShownClock shown_clock(float time) { return {std::floor(time), astro::whole_minutes_of(time)}; }

std::string clock_text(float time) {
  const ShownClock clock = shown_clock(time);
  const std::string hours = laid_out(' ', number_text(clock.hours), "##");
  const std::string minutes = laid_out('0', number_text(clock.minutes), "##");
  if (hours.empty() || minutes.empty()) return {};
  return trimmed(hours) + ":" + minutes;
}

ExportEvent shown_event(const astro::Crossing& crossing, bool with_azimuth) {
  ExportEvent event;
  const ShownClock clock = shown_clock(crossing.time);
  event.shown_minutes = static_cast<int>(clock.hours) * 60 + static_cast<int>(clock.minutes);
  if (with_azimuth) {
    event.azimuth = plain_number(laid_out(' ', rounded(number_text(crossing.azimuth), 1), "###.#"));
  }
  return event;
}

std::string declination_text(double dec) {
  return plain_number(laid_out(' ', rounded(number_text(dec), 2), "+##.##"));
}

std::string equation_text(float minutes) {
  std::string minutes_text = number_text(std::trunc(minutes));
  if (minutes_text == " 0" && minutes < 0) minutes_text = "-0";
  if (minutes_text.size() < 3) minutes_text.insert(0, 3 - minutes_text.size(), ' ');
  const std::string minutes_field = laid_out(' ', minutes_text, "###");
  std::string seconds = number_text(astro::whole_minutes_of(minutes));
  seconds = trimmed(seconds);
  const std::string seconds_field = laid_out('0', seconds, "##");
  if (minutes_field.empty() || seconds_field.empty()) return {};
  return trimmed(minutes_field) + "m " + seconds_field + "s";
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
    case EventStatus::kBothFound:
      break;
  }
  return "rises_and_sets";
}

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

  r.sun_state = skipped_date ? kSkippedDateState : event_state_name(day.sun.events.status);
  r.sunrises = shown_all(day.sun.events, CrossingKind::kRising);
  r.sunsets = shown_all(day.sun.events, CrossingKind::kSetting);
  r.sun_ra = clock_text(static_cast<float>(day.sun.right_ascension / 15));
  r.sun_dec = declination_text(day.sun.declination);
  r.equation_of_time = equation_text(day.sun.equation_of_time);

  const astro::TwilightDay& twilight = day.twilight;
  r.twilight_state = skipped_date ? kSkippedDateState : twilight_state_name(twilight.events.status);
  r.twilight_begins = shown_all(twilight.events, CrossingKind::kRising, false);
  r.twilight_ends = shown_all(twilight.events, CrossingKind::kSetting, false);
  r.darkness = plain_number(rounded(number_text(twilight.darkness), 1));

  const astro::EventSearch& moon = day.moon.events;
  r.moon_state = skipped_date ? kSkippedDateState : event_state_name(moon.status);
  r.moonrises = shown_all(moon, CrossingKind::kRising);
  r.moonsets = shown_all(moon, CrossingKind::kSetting);
  fill_screen_fields(r);
  r.moon_ra = clock_text(static_cast<float>(day.moon.right_ascension / 15));
  r.moon_dec = declination_text(day.moon.declination);
  // The engine gives a new Moon the age 0.
  r.moon_age = plain_number(laid_out(' ', rounded(number_text(day.moon.age), 1), "##.#"));
  r.moon_phase = phase_name(day.moon.phase);
  const double colongitude =
      day.moon.colongitude < kSmallestColongitudeText ? 0 : day.moon.colongitude;
  r.colongitude = plain_number(laid_out(' ', number_text(colongitude), "###"));
  return r;
}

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

std::vector<ExportEvent*> list_events(ExportRecord& r) {
  std::vector<ExportEvent*> events;
  for (std::vector<ExportEvent>* list :
       {&r.sunrises, &r.sunsets, &r.twilight_begins, &r.twilight_ends, &r.moonrises, &r.moonsets}) {
    for (ExportEvent& event : *list) events.push_back(&event);
  }
  return events;
}

}  // namespace varnel
