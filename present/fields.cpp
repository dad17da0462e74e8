// The fields of the results screen: each value of a date written into its
// field and kept as text in DayTexts.
//
// Every number goes the same way: its decimal text (number_text: singles with 7
// significant digits, doubles with 16), rounded on that text (round_number_text),
// then laid out by a picture. Times and right ascensions are cut, never
// rounded, to the minute: whole hours by floor, minutes by whole_minutes_of.

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "astro/angles.h"
#include "present/field_rules.h"
#include "present/results.h"
#include "screen/images.h"
#include "screen/picture_field.h"
#include "text/numtext.h"
#include "text/picture.h"

namespace varnel {
namespace {

constexpr std::string_view kNoEvent = "-----";

constexpr int kTimeHoursCol = 23;  // hours of every rise/set time and right ascension
constexpr int kTwilightHoursCol = 57;
constexpr int kMinutesOffset = 3;  // minutes three columns after the hours
constexpr int kZoneOffset = 6;     // zone abbreviation six columns after the hours

constexpr int kSunriseRow = 8, kSunsetRow = 10;
constexpr int kMoonriseRow = 18, kMoonsetRow = 20;
constexpr int kSecondEventRowOffset = 1;  // a second moonrise/moonset goes on the row below
constexpr int kSecondEventColonCol = 25;
constexpr int kSunAzimuthCol = 39, kMoonAzimuthCol = 40;
constexpr int kAzimuthFieldWidth = 5;  // "###.#"; the frame's degree sign follows it
constexpr int kDoesNotSetWidth = 28;   // the "Does not set" notice image
constexpr int kDoesNotOccurWidth = 5;  // the twilight notices' images
constexpr int kDoesNotEndWidth = 4;
constexpr int kFrameInnerLastCol = 71;  // the last column inside the results frame
constexpr int kDarknessRow = 12, kDarknessCol = 57;
constexpr int kSunRaRow = 12, kSunDecRow = 14, kSunDecCol = 23;
constexpr int kMoonPositionRow = 22, kMoonDecCol = 36;
constexpr int kAgeRow = 18, kAgeCol = 54;
constexpr int kPhaseRow = 22, kPhaseCol = 49;
constexpr int kColongRow = 20, kColongCol = 61;
constexpr int kEqnRow = 14, kEqnMinutesCol = 56, kEqnSecondsCol = 61;

constexpr std::size_t kPhaseNameWidth = 15;
constexpr std::size_t kDarknessWidth = 4;
constexpr std::size_t kEqnMinutesWidth = 3;

// The results go on the page that is shown.
constexpr int kPage = 0;

// The plain time form of the one-line output: "6:05", "18:45".
std::string plain_time(float time) {
  const float hours = std::floor(time);
  const float minutes = astro::whole_minutes_of(time);
  return number_text_bare(hours) + ":" + (minutes < 10 ? "0" : "") + number_text_bare(minutes);
}

std::string without_blanks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

std::string without_leading_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string right_justified(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string left_justified(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A text in capitals, kept on the stack when it is as short as a zone
// abbreviation: it is made for every time field.
class UpperCased {
 public:
  explicit UpperCased(std::string_view text) {
    char* out = buffer_;
    if (text.size() > sizeof buffer_) {
      heap_.assign(text);
      out = heap_.data();
    }
    for (std::size_t i = 0; i < text.size(); ++i)
      out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    size_ = text.size();
  }
  std::string_view text() const { return heap_.empty() ? std::string_view(buffer_, size_) : heap_; }

 private:
  char buffer_[16];
  std::size_t size_ = 0;
  std::string heap_;
};

std::string rounded(std::string text, int decimals) {
  round_number_text(text, decimals);
  return text;
}

}  // namespace

// Phase names by whole degrees of the phase angle. The comparisons are made
// on the floored value itself, so no angle (not even a NaN) is ever
// converted to an integer it cannot hold.
std::string_view phase_name(double phase) {
  const double n = std::floor(phase);
  if (n <= 10) return "New Moon";
  if (n <= 80) return "Waxing Crescent";
  if (n <= 100) return "First Quarter";
  if (n <= 170) return "Waxing Gibbous";
  if (n <= 190) return "Full Moon";
  if (n <= 260) return "Waning Gibbous";
  if (n <= 280) return "Last Quarter";
  if (n <= 350) return "Waning Crescent";
  return "New Moon";
}

namespace {

// A number laid out in its picture once, for its field on the screen and for
// its kept text: format_picture's result and the field, left empty when the
// layout fails (as the kept text then is).
struct LaidOut {
  int code = kPictureOk;
  PictureField cells;

  std::string_view field() const { return code == kPictureOk ? cells.view() : std::string_view(); }
};

LaidOut lay_out(char fill, std::string_view number, const FixedPicture& mask) {
  LaidOut out;
  out.code = picture_field(fill, number, mask, out.cells);
  return out;
}

// What write_picture writes for the number and mask the field was laid out from;
// nothing without a screen.
void write_laid_out(Screen* screen, int row, int col, std::uint8_t attr, const LaidOut& laid_out) {
  if (screen != nullptr && laid_out.code == kPictureOk) {
    screen->write_text(laid_out.field(), kPage, row, col, attr);
  }
}

// The darkness as every output keeps it: one decimal, no blanks, four wide.
std::string darkness_text(float hours) {
  return right_justified(without_blanks(rounded(number_text(hours), 1)), kDarknessWidth);
}

// "hh:mm", the kept form of a time or a right ascension.
std::string joined_time(std::string_view hours, std::string_view minutes) {
  std::string text;
  text.reserve(hours.size() + 1 + minutes.size());
  text += hours;
  text += ':';
  text += minutes;
  return text;
}

// " in <routine>", the end of a formatting error message, kept on the stack:
// it is made for every event and almost never used.
class RoutineSuffix {
 public:
  explicit RoutineSuffix(std::string_view routine) {
    constexpr std::string_view kIn = " in ";
    if (kIn.size() + routine.size() > sizeof buffer_) {
      heap_ = std::string(kIn) + std::string(routine);
      return;
    }
    std::copy(kIn.begin(), kIn.end(), buffer_);
    std::copy(routine.begin(), routine.end(), buffer_ + kIn.size());
    size_ = kIn.size() + routine.size();
  }
  std::string_view text() const { return heap_.empty() ? std::string_view(buffer_, size_) : heap_; }

 private:
  char buffer_[32];
  std::size_t size_ = 0;
  std::string heap_;
};

}  // namespace

DayTexts oneline_texts(const astro::DayResult& day) {
  DayTexts texts;
  const auto keep_events = [](const astro::EventSearch& search, std::string& rise,
                              std::string& set) {
    for (const astro::Crossing& c : search.crossings.all()) {
      (c.kind == astro::CrossingKind::kRising ? rise : set) = plain_time(c.time);
    }
    const astro::EventStatus status = search.status;
    if (status == astro::EventStatus::kNoRising || status == astro::EventStatus::kBelowAllDay ||
        status == astro::EventStatus::kAboveAllDay) {
      rise = kNoEvent;
    }
    if (status == astro::EventStatus::kNoSetting || status == astro::EventStatus::kBelowAllDay ||
        status == astro::EventStatus::kAboveAllDay) {
      set = kNoEvent;
    }
  };
  keep_events(day.sun.events, texts.sunrise, texts.sunset);
  for (const astro::Crossing& c : day.twilight.events.crossings.all()) {
    (c.kind == astro::CrossingKind::kRising ? texts.morning_twilight_text
                                            : texts.evening_twilight_text) = plain_time(c.time);
  }
  // Either twilight missing: both are marked, as on the screen.
  if (day.twilight.events.status != astro::EventStatus::kBothFound) {
    texts.morning_twilight_text = texts.evening_twilight_text = kNoEvent;
  }
  texts.darkness_hours_text = darkness_text(day.twilight.darkness);
  keep_events(day.moon.events, texts.moonrise, texts.moonset);
  return texts;
}

ResultsFormatter::ResultsFormatter(Screen* screen, TextConsole& console, const OutputState& output,
                                   const ColorScheme& colors, const DateFields& date,
                                   const SiteConfig& site, DayTexts& texts)
    : screen_(screen),
      console_(console),
      output_(output),
      colors_(colors),
      date_(date),
      site_(site),
      texts_(texts) {}

void ResultsFormatter::show(const astro::DayResult& day) {
  using astro::EventStatus;
  show_header(day.julian_day);
  if (draws()) set_text_colors();

  show_sun_position(day.sun.right_ascension, day.sun.declination);
  show_equation_of_time(day.sun.equation_of_time);
  for (const astro::Crossing& c : day.sun.events.crossings.all()) show_sun_crossing(c);
  if (day.sun.events.status != EventStatus::kBothFound) show_no_sun(day.sun.events.status);

  for (const astro::Crossing& c : day.twilight.events.crossings.all()) show_twilight_crossing(c);
  if (day.twilight.events.status != EventStatus::kBothFound) {
    show_no_twilight(day.twilight.events.status);
  }
  show_darkness(day.twilight.darkness);

  show_colongitude(day.moon.colongitude);
  show_moon_position(day.moon.right_ascension, day.moon.declination, day.moon.age);
  show_phase(day.moon.phase);
  int risings = 0;
  int settings = 0;
  for (const astro::Crossing& c : day.moon.events.crossings.all()) {
    show_moon_crossing(c, c.kind == astro::CrossingKind::kRising ? ++risings : ++settings);
  }
  if (day.moon.events.status != EventStatus::kBothFound) show_no_moon(day.moon.events.status);
}

ResultsFormatter::TimeNumbers ResultsFormatter::time_numbers(float time) {
  const float hours = std::floor(time);
  const float minutes = astro::whole_minutes_of(time);
  return {number_text(hours), number_text(minutes)};
}

void ResultsFormatter::report_format_error(std::string_view prefix, int code,
                                           std::string_view suffix) {
  // A number on the console has a sign place before it and a blank after it.
  std::string line(prefix);
  line += number_text(static_cast<float>(code));
  line += ' ';
  line += suffix;
  console_.print(line);
  console_.newline();
  console_.bell();
}

// A time's hours and minutes, each laid out once for the screen and the
// kept text.
struct TimeFields {
  LaidOut hours;
  LaidOut minutes;
};

TimeFields time_fields(const std::string& hours, const std::string& minutes) {
  return {lay_out(' ', hours, "##"), lay_out('0', minutes, "##")};
}

void ResultsFormatter::show_event(EventPlace place, const astro::Crossing& crossing,
                                  std::string& time_text, std::string& azimuth_text,
                                  std::string_view routine) {
  // Each field is laid out once: the screen shows it and the kept text is it.
  const TimeNumbers t = time_numbers(crossing.time);
  const TimeFields time = time_fields(t.hours, t.minutes);
  write_laid_out(screen_, place.row, kTimeHoursCol, value_attr(), time.hours);
  write_laid_out(screen_, place.row, kTimeHoursCol + kMinutesOffset, value_attr(), time.minutes);
  if (draws()) {
    screen_->write_text(UpperCased(date_.zone_abbrev).text(), kPage, place.row,
                        kTimeHoursCol + kZoneOffset, value_attr());
  }
  const LaidOut azimuth = lay_out(' ', rounded(number_text(crossing.azimuth), 1), "###.#");
  write_laid_out(screen_, place.row, place.azimuth_col, value_attr(), azimuth);
  if (!printout()) return;
  azimuth_text = azimuth.field();
  const RoutineSuffix suffix(routine);
  // The minutes are checked before the hours, so a report of both comes in
  // that order.
  if (!routine.empty()) {
    if (time.minutes.code != kPictureOk)
      report_format_error("error ", time.minutes.code, suffix.text());
    if (time.hours.code != kPictureOk)
      report_format_error("error ", time.hours.code, suffix.text());
  }
  time_text = joined_time(time.hours.field(), time.minutes.field());
}

void ResultsFormatter::show_sun_crossing(const astro::Crossing& crossing) {
  if (crossing.kind == astro::CrossingKind::kRising) {
    show_event({kSunriseRow, kSunAzimuthCol}, crossing, texts_.sunrise, texts_.sunrise_azimuth_text,
               "showtimsunrise");
  } else {
    show_event({kSunsetRow, kSunAzimuthCol}, crossing, texts_.sunset, texts_.sunset_azimuth_text,
               "showtimsunset");
  }
}

void ResultsFormatter::show_moon_crossing(const astro::Crossing& crossing, int count) {
  const bool rising = crossing.kind == astro::CrossingKind::kRising;
  int row = rising ? kMoonriseRow : kMoonsetRow;
  if (count > 1) {
    row += kSecondEventRowOffset;
    if (draws()) draw_second_event_colon(*screen_, row, kSecondEventColonCol);
  }
  if (rising) {
    // The moonrise is the one rise/set field that does not report formatting errors.
    show_event({row, kMoonAzimuthCol}, crossing, texts_.moonrise, texts_.moonrise_azimuth_text, {});
  } else {
    show_event({row, kMoonAzimuthCol}, crossing, texts_.moonset, texts_.moonset_azimuth_text,
               "showtimmoonset");
  }
}

void ResultsFormatter::show_twilight_crossing(const astro::Crossing& crossing) {
  const bool is_morning = crossing.kind == astro::CrossingKind::kRising;
  std::string& text = is_morning ? texts_.morning_twilight_text : texts_.evening_twilight_text;
  const TimeNumbers t = time_numbers(crossing.time);
  const TimeFields time = time_fields(t.hours, t.minutes);
  const int row = is_morning ? kSunriseRow : kSunsetRow;
  write_laid_out(screen_, row, kTwilightHoursCol, value_attr(), time.hours);
  write_laid_out(screen_, row, kTwilightHoursCol + kMinutesOffset, value_attr(), time.minutes);
  if (draws()) {
    screen_->write_text(UpperCased(date_.zone_abbrev).text(), kPage, row,
                        kTwilightHoursCol + kZoneOffset, value_attr());
  }
  if (printout()) {
    // Only the hours are checked here, and this message has its own wording.
    if (time.hours.code != kPictureOk)
      report_format_error("Error ", time.hours.code, "in showtwilite");
    text = joined_time(time.hours.field(), time.minutes.field());
  }
}

void ResultsFormatter::show_darkness(float hours) {
  const std::string text = rounded(number_text(hours), 1);
  if (draws())
    write_picture(*screen_, kPage, kDarknessRow, kDarknessCol, value_attr(), ' ', text, "##.#");
  texts_.darkness_hours_text = right_justified(without_blanks(text), kDarknessWidth);
}

void ResultsFormatter::write_ra(int row, double ra, std::string& text) {
  const float hours = static_cast<float>(ra / 15);
  const TimeNumbers t = time_numbers(hours);
  const LaidOut hours_cells = lay_out(' ', t.hours, "##");
  const LaidOut minutes_cells = lay_out('0', t.minutes, "##");
  write_laid_out(screen_, row, kTimeHoursCol, value_attr(), hours_cells);
  write_laid_out(screen_, row, kTimeHoursCol + kMinutesOffset, value_attr(), minutes_cells);
  if (printout()) text = joined_time(hours_cells.field(), minutes_cells.field());
}

void ResultsFormatter::write_declination(int row, int col, double dec, std::string& text) {
  const LaidOut field = lay_out(' ', rounded(number_text(dec), 2), "+##.##");
  write_laid_out(screen_, row, col, value_attr(), field);
  if (printout()) text = field.field();
}

void ResultsFormatter::show_sun_position(double ra, double dec) {
  write_ra(kSunRaRow, ra, texts_.sun_ra_text);
  write_declination(kSunDecRow, kSunDecCol, dec, texts_.sun_dec_text);
}

void ResultsFormatter::show_moon_position(double ra, double dec, float age) {
  write_ra(kMoonPositionRow, ra, texts_.moon_ra_text);
  write_declination(kMoonPositionRow, kMoonDecCol, dec, texts_.moon_dec_text);
  if (age != 0) {
    const LaidOut field = lay_out(' ', rounded(number_text(age), 1), "##.#");
    write_laid_out(screen_, kAgeRow, kAgeCol, value_attr(), field);
    texts_.moon_age_text = field.field();
  } else {
    // A new moon's age is written as three characters, not laid out.
    if (draws()) screen_->write_text("0.0", kPage, kAgeRow, kAgeCol, value_attr());
    texts_.moon_age_text = " 0.0";
  }
}

void ResultsFormatter::show_phase(double phase) {
  const std::string_view name = phase_name(phase);
  if (draws()) screen_->write_text(name, kPage, kPhaseRow, kPhaseCol, value_attr());
  texts_.moon_phase_text = left_justified(std::string(name), kPhaseNameWidth);
}

void ResultsFormatter::show_colongitude(double colongitude) {
  // Below a thousandth of a degree the sixteen-digit text of the value is
  // longer than a number text may be; it shows as the 0 it truncates to.
  if (colongitude < kSmallestColongitudeText) colongitude = 0;
  // The picture has no decimals, so the fraction is dropped, not rounded.
  const LaidOut field = lay_out(' ', number_text(colongitude), "###");
  write_laid_out(screen_, kColongRow, kColongCol, value_attr(), field);
  if (printout()) {
    if (field.code != kPictureOk) report_format_error("error ", field.code, " in showcolong");
    texts_.colongitude_text = field.field();
  }
}

void ResultsFormatter::show_equation_of_time(float minutes) {
  std::string minutes_text = number_text(std::trunc(minutes));
  if (minutes_text == " 0" && minutes < 0) minutes_text = "-0";
  const LaidOut minutes_cells =
      lay_out(' ', right_justified(minutes_text, kEqnMinutesWidth), "###");
  write_laid_out(screen_, kEqnRow, kEqnMinutesCol, value_attr(), minutes_cells);
  if (printout() && minutes_cells.code != kPictureOk) {
    report_format_error("error ", minutes_cells.code, " in eqntime");
  }

  const LaidOut seconds_cells =
      lay_out('0', without_leading_blanks(number_text(astro::whole_minutes_of(minutes))), "##");
  write_laid_out(screen_, kEqnRow, kEqnSecondsCol, value_attr(), seconds_cells);
  if (printout()) {
    // The seconds' message names "etntime": the wording users have seen.
    if (seconds_cells.code != kPictureOk) {
      report_format_error("error ", seconds_cells.code, " in etntime");
    }
    std::string& text = texts_.equation_of_time_text;
    text.assign(minutes_cells.field());
    text += "m ";
    text += seconds_cells.field();
    text += 's';
  }
}

void ResultsFormatter::show_no_event(Body body, astro::EventStatus status) {
  using astro::EventStatus;
  const bool sun = body == Body::kSun;
  std::string& rise = sun ? texts_.sunrise : texts_.moonrise;
  std::string& rise_azimuth = sun ? texts_.sunrise_azimuth_text : texts_.moonrise_azimuth_text;
  std::string& set = sun ? texts_.sunset : texts_.moonset;
  std::string& set_azimuth = sun ? texts_.sunset_azimuth_text : texts_.moonset_azimuth_text;
  const int rise_row = sun ? kSunriseRow : kMoonriseRow;
  const int set_row = sun ? kSunsetRow : kMoonsetRow;
  constexpr int kNoticeCol = 17;
  const int does_not_set_col = sun ? 18 : 17;

  switch (status) {
    case EventStatus::kNoRising:
      rise = rise_azimuth = kNoEvent;
      if (draws()) draw_does_not_rise_notice(*screen_, rise_row, kNoticeCol);
      break;
    case EventStatus::kNoSetting:
      set = set_azimuth = kNoEvent;
      if (draws()) {
        draw_does_not_set_notice(*screen_, set_row, does_not_set_col);
        // Drawn one column left of the Sun's, the notice ends one column
        // short of the Moon's azimuth field, whose degree sign is one column
        // further right: blank the cells up to that sign in the notice's
        // colour, so the whole field is covered.
        const int notice_end = does_not_set_col + kDoesNotSetWidth - 1;
        const int field_end = (sun ? kSunAzimuthCol : kMoonAzimuthCol) + kAzimuthFieldWidth;
        const std::uint8_t blank_attr = screen_->read_cell(set_row, notice_end).attribute;
        for (int col = notice_end + 1; col <= field_end; ++col) {
          screen_->write_text(" ", kPage, set_row, col, blank_attr);
        }
      }
      break;
    case EventStatus::kBelowAllDay:
    case EventStatus::kAboveAllDay:
      rise = rise_azimuth = set = set_azimuth = kNoEvent;
      if (draws()) {
        if (status == EventStatus::kBelowAllDay) {
          draw_down_all_day_notice(*screen_, rise_row, kNoticeCol);
        } else {
          draw_up_all_day_notice(*screen_, rise_row, kNoticeCol);
        }
      }
      break;
    default:
      break;
  }
}

void ResultsFormatter::show_no_sun(astro::EventStatus status) { show_no_event(Body::kSun, status); }

void ResultsFormatter::show_no_moon(astro::EventStatus status) {
  show_no_event(Body::kMoon, status);
}

void ResultsFormatter::show_no_twilight(astro::EventStatus status) {
  using astro::EventStatus;
  if (status != EventStatus::kNoRising && status != EventStatus::kNoSetting &&
      status != EventStatus::kBelowAllDay && status != EventStatus::kAboveAllDay) {
    return;
  }
  texts_.morning_twilight_text = texts_.evening_twilight_text = kNoEvent;
  if (!draws()) return;
  // No morning twilight, or the Sun deeper than the twilight angle all day:
  // "Does not Occur". No evening twilight, or the Sun never that deep: "Does not End".
  constexpr int kTwilightNoticeRow = 8, kTwilightNoticeCol = 58;
  const bool occur = status == EventStatus::kNoRising || status == EventStatus::kBelowAllDay;
  if (occur) {
    draw_does_not_occur_notice(*screen_, kTwilightNoticeRow, kTwilightNoticeCol);
  } else {
    draw_does_not_end_notice(*screen_, kTwilightNoticeRow, kTwilightNoticeCol);
  }
  // The notice is narrower than the twilight fields it covers: the rest of
  // the field on its three rows (the first digit of the hours before it, the
  // zone after it) is blanked in the notice's own blank colour, so nothing
  // of a time shown there before stays beside the notice.
  const int notice_width = occur ? kDoesNotOccurWidth : kDoesNotEndWidth;
  const int notice_end = kTwilightNoticeCol + notice_width - 1;
  const std::uint8_t blank_attr = screen_->read_cell(kTwilightNoticeRow + 1, notice_end).attribute;
  for (int row = kTwilightNoticeRow; row < kTwilightNoticeRow + 3; ++row) {
    for (int col = kTwilightHoursCol; col <= kFrameInnerLastCol; ++col) {
      if (col < kTwilightNoticeCol || col > notice_end) {
        screen_->write_text(" ", kPage, row, col, blank_attr);
      }
    }
  }
}

}  // namespace varnel
