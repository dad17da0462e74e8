// The header of a date: the results frame, the bottom line and the header
// line on the screen, or the header lines of switch N.

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/images.h"
#include "text/numtext.h"
#include "screen/picture_field.h"
#include "text/picture.h"
#include "present/names.h"
#include "present/results.h"

namespace varnel {
namespace {

constexpr int kHeaderRow = 4;
constexpr int kDateLineCol = 18;
constexpr int kJdLabelCol = 49;
constexpr int kJdCol = 54;
constexpr int kPage = 0;

// The standard-output line end of this program: line feed, then carriage return.
constexpr std::string_view kLineEnd = "\n\r";
constexpr std::string_view kTitleLine = "VARNEL Version 3.6";
// "Sun" at column 20, "Moon" at 53, "Dark" at 69: 72 characters.
constexpr std::string_view kColumnLine =
    "                   Sun                              Moon            Dark";
constexpr std::size_t kRuleLength = 76;

void draw_bottom_line(Screen& screen, const OutputState& output) {
  if (output.pauseEach) {
    imgbarcontinue(screen);
  } else if (output.rangeMode) {
    imgstars13(screen);
    imgbarstars(screen);
  } else {
    imgstars13(screen);
    imgbarhelp(screen);
  }
}

}  // namespace

std::uint8_t text_attribute(const ColorScheme& colors) {
  return COLRAT(colors.normalFg, colors.normalBg);
}

std::uint8_t value_attribute(const ColorScheme& colors) {
  return COLRAT(colors.highlightFg, colors.highlightBg);
}

std::string dateline(const DateFields& date) {
  auto month = static_cast<std::int16_t>(date.month);
  auto day = static_cast<std::int16_t>(date.day);
  auto year = static_cast<std::int16_t>(date.year);
  std::string_view dayText = date.dayText;
  if (!dayText.empty() && dayText.front() == '0') dayText = dayText.substr(dayText.size() - 1);
  std::int16_t weekdayNumber = weekday(month, day, year);
  std::string line = dayname(weekdayNumber);
  line += ", ";
  line += monthname(month);
  line += ' ';
  line += dayText;
  line += ", ";
  line += date.yearText;
  return line;
}

std::string oneline_header(const DateFields& date) {
  const std::string dateLine = dateline(date);
  std::string out;
  for (std::string_view line : {kTitleLine, std::string_view(dateLine), kColumnLine}) {
    out += line;
    out += kLineEnd;
  }
  out.append(kRuleLength, '-');
  out += kLineEnd;
  return out;
}

void ResultsFormatter::set_text_colors() { console_.color(colors_.normalFg, colors_.normalBg); }

void ResultsFormatter::show_header(std::int32_t julianDay) {
  if (!draws()) return;
  set_text_colors();
  imgresults(*screen_);
  draw_bottom_line(*screen_, output_);
  screen_->fastwrite(dateline(date_), kPage, kHeaderRow, kDateLineCol, text_attribute(colors_));
  screen_->fastwrite("J.D. ", kPage, kHeaderRow, kJdLabelCol, text_attribute(colors_));
  picwrite(*screen_, kPage, kHeaderRow, kJdCol, value_attr(), ' ',
           numtext(static_cast<double>(julianDay)), "#,###,###");
}

}  // namespace varnel
