#pragma once
// The results presentation of one date: the engine hands each value to a
// ResultsPresenter, which writes it into its field of the results screen
// (showheader draws the frame and the header line first) and keeps its text
// in DayTexts for the printouts and the one-line output.
//
// What gets written where depends on the output state:
// - normal run: fields on OutputState::videoPage, notices and frame images,
//   texts kept when a printout is selected;
// - switch P: fields on the hidden page, no images on the visible screen;
// - switch N: nothing on the screen; the header goes to standard output and
//   the rise, set and twilight times are kept in their plain form.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "astro/listener.h"
#include "console/screen.h"
#include "console/text_console.h"
#include "present/records.h"

namespace varnel {

// Receives the header lines of the one-line mode (standard output).
using StandardOutput = std::function<void(std::string_view)>;

// The text colour and the value colour of the results screen.
std::uint8_t text_attribute(const ColorScheme& colors);
std::uint8_t value_attribute(const ColorScheme& colors);

// The date line of the header: "Sunday, January 5, 1992".
std::string dateline(const DateFields& date);

// The four header lines of the one-line mode, each ended by LF CR.
std::string oneline_header(const DateFields& date);

class ResultsPresenter final : public astro::DayListener {
 public:
  // All references must outlive the presenter; the date, site and output
  // state are read afresh on every call. standardOutput defaults to dosprint.
  ResultsPresenter(Screen& screen, TextConsole& console, const OutputState& output,
                   const ColorScheme& colors, const DateFields& date, const SiteConfig& site,
                   DayTexts& texts, StandardOutput standardOutput = {});

  void showheader() override;
  void settextcolors() override;
  void showsunpos(double ra, double dec) override;
  void showeqntime(float minutes) override;
  void showtimsunrise(float time, float azimuth) override;
  void showtimsunset(float time, float azimuth) override;
  void shownosun(int status) override;
  void showtwilite(float& morning, float& evening, int& which) override;
  void shownotwilite(int status) override;
  void showdark(float morning, float evening, int status) override;

  void showcolong(double colongitude) override;
  void showmoonpos(double ra, double dec, double phase) override;
  void showphase(double phase) override;
  void showtimmoonrise(float time, float azimuth, int status, int count) override;
  void showtimmoonset(float time, float azimuth, int status, int count) override;
  void shownomoon(int status) override;

 private:
  enum class Body { kSun, kMoon };
  struct EventPlace {
    int row;
    int azimuthCol;
  };
  // The number texts of a time's whole hours and minutes.
  struct TimeNumbers {
    std::string hours;
    std::string minutes;
  };
  static TimeNumbers time_numbers(float time);

  bool one_line() const { return output_.oneLine; }
  bool printout() const { return output_.printMode != kNoPrintout; }
  // Notices and frame images go on the visible screen only.
  bool draws_images() const { return !output_.oneLine && !output_.printerOnly; }
  std::uint8_t value_attr() const { return value_attribute(colors_); }
  int page() const { return output_.videoPage; }

  // Writes a time field (hours, minutes, zone) at (row, hourCol).
  void write_time(int row, int hourCol, const TimeNumbers& time);
  // Writes an azimuth rounded to one decimal; returns its number text.
  std::string write_azimuth(int row, int col, float azimuth);
  // The common rule of the four rise and set routines. routine names the
  // routine in the formatting error messages; empty when it does not check.
  void show_event(EventPlace place, float time, float azimuth, std::string& timeText,
                  std::string& azimuthText, std::string_view routine);
  // Writes a right ascension as hours and minutes; returns the printout form.
  void write_ra(int row, double ra, std::string& text);
  void write_declination(int row, int col, double dec, std::string& text);
  void show_no_event(Body body, int status);

  // "<prefix> <code> <suffix>" through the console, the line ended, a bell.
  void report_format_error(std::string_view prefix, int code, std::string_view suffix);
  // picformat into a text; a non-zero result is reported as prefix/suffix
  // say (not at all when prefix is empty) and the text made so far is kept.
  std::string format_checked(char fill, std::string_view number, std::string_view mask,
                             std::string_view prefix, std::string_view suffix);

  Screen& screen_;
  TextConsole& console_;
  const OutputState& output_;
  const ColorScheme& colors_;
  const DateFields& date_;
  const SiteConfig& site_;
  DayTexts& texts_;
  StandardOutput standardOutput_;
};

}  // namespace varnel
