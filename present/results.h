#pragma once
// One date's DayResult turned into its outputs: the cells of the results
// screen and the kept texts (DayTexts) that the printouts and the one line of
// switch N are built from.
//
// ResultsFormatter::show walks the value in the order the engine computes it
// (header, Sun position, equation of time, sunrise and sunset in time order,
// twilight, darkness, then the Moon), writing each field as it comes. The
// order matters beyond the cells: a text that does not fit its picture is
// reported on the console at once, so the messages and bells of a date come
// in that order, and on the screen a later field may cover such a message.
//
// What gets written:
// - with a screen (a screen run): the frame, every field and the notices,
//   and the kept texts when a printout is selected;
// - without one (switch P): only the kept texts, with their messages.
// The one line of switch N has its own, smaller set of texts: oneline_texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "astro/day_result.h"
#include "present/records.h"
#include "screen/screen.h"
#include "screen/text_console.h"

namespace varnel {

// The text colour and the value colour of the results screen.
std::uint8_t text_attribute(const ColorScheme& colors);
std::uint8_t value_attribute(const ColorScheme& colors);

// The date line of the header: "Sunday, January 5, 1992".
std::string long_date_text(const DateFields& date);

// The four header lines of the one-line mode, each ended by LF CR.
std::string oneline_header(const DateFields& date);

// The texts of the one line of switch N: the rise, set and twilight times
// in their plain form ("6:05"), "-----" for an event that does not happen,
// and the hours of darkness. The other texts stay empty.
DayTexts oneline_texts(const astro::DayResult& day);

class ResultsFormatter {
 public:
  // All references must outlive the formatter; the output state, date and
  // site are read afresh on every call. screen is null when nothing is to be
  // drawn (switch P).
  ResultsFormatter(Screen* screen, TextConsole& console, const OutputState& output,
                   const ColorScheme& colors, const DateFields& date, const SiteConfig& site,
                   DayTexts& texts);

  // The whole date: every section below, in the engine's order.
  void show(const astro::DayResult& day);

  // The sections, each writing its own fields (and kept texts).
  void show_header(std::int32_t julian_day);
  void set_text_colors();
  void show_sun_position(double ra, double dec);
  void show_equation_of_time(float minutes);
  void show_sun_crossing(const astro::Crossing& crossing);
  void show_no_sun(astro::EventStatus status);
  void show_twilight_crossing(const astro::Crossing& crossing);
  void show_no_twilight(astro::EventStatus status);
  void show_darkness(float hours);
  void show_colongitude(double colongitude);
  // age is 0 exactly when the Moon counts as new (MoonDay::age).
  void show_moon_position(double ra, double dec, float age);
  void show_phase(double phase);
  // count: this crossing's place among the date's moonrises (or moonsets),
  // 1 for the first; a later one goes on the row below.
  void show_moon_crossing(const astro::Crossing& crossing, int count);
  void show_no_moon(astro::EventStatus status);

 private:
  enum class Body { kSun, kMoon };
  struct EventPlace {
    int row;
    int azimuth_col;
  };
  // The number texts of a time's whole hours and minutes.
  struct TimeNumbers {
    std::string hours;
    std::string minutes;
  };
  static TimeNumbers time_numbers(float time);

  bool draws() const { return screen_ != nullptr; }
  bool printout() const { return output_.print_mode != kNoPrintout; }
  std::uint8_t value_attr() const { return value_attribute(colors_); }

  // The common rule of the four rise and set fields. routine names the
  // field in the formatting error messages; empty when it does not check.
  void show_event(EventPlace place, const astro::Crossing& crossing, std::string& time_text,
                  std::string& azimuth_text, std::string_view routine);
  // Writes a right ascension as hours and minutes; returns the printout form.
  void write_ra(int row, double ra, std::string& text);
  void write_declination(int row, int col, double dec, std::string& text);
  void show_no_event(Body body, astro::EventStatus status);

  // "<prefix> <code> <suffix>" through the console, the line ended, a bell.
  void report_format_error(std::string_view prefix, int code, std::string_view suffix);

  Screen* screen_;
  TextConsole& console_;
  const OutputState& output_;
  const ColorScheme& colors_;
  const DateFields& date_;
  const SiteConfig& site_;
  DayTexts& texts_;
};

}  // namespace varnel
