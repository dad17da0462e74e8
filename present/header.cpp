// The header of a date: the results frame, the bottom line and the header
// line on the screen, or the header lines of switch N.

#include <cstdint>
#include <string>
#include <string_view>

#include "present/names.h"
#include "present/results.h"
#include "screen/images.h"
#include "screen/picture_field.h"
#include "text/numtext.h"
#include "text/picture.h"
#include "text/program_text.h"

namespace varnel {
namespace {

constexpr int kHeaderRow = 4;
constexpr int kDateLineCol = 18;
// "J.D. " is five characters long, so a label starting at column 49 ends at 53 and the number
// follows directly at 54.
constexpr int kJdLabelCol = 49;
constexpr int kJdCol = 54;
constexpr int kPage = 0;

constexpr std::string_view kTitleLine = kTitleText;
// "Sun" at column 20, "Moon" at 53, "Dark" at 69: 72 characters.
constexpr std::string_view kColumnLine =
    "                   Sun                              Moon            Dark";
// Four characters longer than the 72 of the column line.
constexpr std::size_t kRuleLength = 76;

// pause_each is tested first, so it decides the line even when range_mode is set too.
void draw_bottom_line(Screen& screen, const OutputState& output) {
  if (output.pause_each) {
    draw_continue_bar(screen);
  } else if (output.range_mode) {
    draw_stars_over_printout_mark(screen);
    draw_star_bar(screen);
  } else {
    draw_stars_over_printout_mark(screen);
    draw_help_bar(screen);
  }
}

}  // namespace

std::uint8_t text_attribute(const ColorScheme& colors) {
  return colour_attribute(colors.normal_fg, colors.normal_bg);
}

std::uint8_t value_attribute(const ColorScheme& colors) {
  return colour_attribute(colors.highlight_fg, colors.highlight_bg);
}

std::string long_date_text(const DateFields& date) {
  auto month = static_cast<std::int16_t>(date.month);
  auto day = static_cast<std::int16_t>(date.day);
  auto year = static_cast<std::int16_t>(date.year);
  std::string_view day_text = date.day_text;
  // "05" becomes "5" and "15" stays as it is. The empty test must come first, since front() on an
  // empty view is undefined.
  if (!day_text.empty() && day_text.front() == '0') day_text = day_text.substr(day_text.size() - 1);
  // For January 5, 1992 weekday gives 1, hence "Sunday". A month outside 1..12 gives 0, and both
  // names then come out empty while the commas, day and year remain.
  std::int16_t weekday_number = weekday(month, day, year);
  std::string line = day_name(weekday_number);
  line += ", ";
  line += month_name(month);
  line += ' ';
  line += day_text;
  line += ", ";
  line += date.year_text;
  return line;
}

std::string oneline_header(const DateFields& date) {
  const std::string date_line = long_date_text(date);
  std::string out;
  // The loop holds views, so date_line has to be a named string that outlives it.
  for (std::string_view line : {kTitleLine, std::string_view(date_line), kColumnLine}) {
    out += line;
    out += kLineEnd;
  }
  out.append(kRuleLength, '-');
  out += kLineEnd;
  return out;
}

void ResultsFormatter::set_text_colors() { console_.color(colors_.normal_fg, colors_.normal_bg); }

void ResultsFormatter::show_header(std::int32_t julian_day) {
  // Without a screen nothing is drawn and the console colours stay unchanged.
  if (!draws()) return;
  set_text_colors();
  // The frame goes up before the fields, so it cannot cover them.
  draw_results_frame(*screen_);
  draw_bottom_line(*screen_, output_);
  screen_->write_text(long_date_text(date_), kPage, kHeaderRow, kDateLineCol,
                      text_attribute(colors_));
  screen_->write_text("J.D. ", kPage, kHeaderRow, kJdLabelCol, text_attribute(colors_));
  // The picture is nine characters wide, so day 2448627 fills columns 54 to 62.
  write_picture(*screen_, kPage, kHeaderRow, kJdCol, value_attr(), ' ',
                number_text(static_cast<double>(julian_day)), "#,###,###");
}

}  // namespace varnel
