/*
 * Follows the year chart from its request to the finished text. A ChartRequest becomes a
 * YearChart, lay_out_chart turns that into a grid whose plot cells hold one tone for the upper
 * half and one for the lower, and render_terminal writes the grid in one of four colour modes.
 * render_svg works from the YearChart without a grid, and chart_text runs the whole path and
 * reports a bad year as an error text. The mappings from tones to indexes, shades and half blocks
 * are also checked on their own, since the renderings depend on them. The tests share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "astro/calendar.h"
#include "driver/chart_run.h"
#include "present/chart_command.h"
#include "present/chart_grid.h"
#include "present/chart_svg.h"
#include "present/chart_terminal.h"
#include "present/date_text.h"

namespace varnel::chart {
namespace {

// The offset is the same for every date, so these charts have no clock change unless a test edits
// request.days afterwards.
ChartRequest request_at(double latitude, double longitude, float offset, int year = 2027,
                        const std::string& zone = "Test/Zone") {
  return chart_request({latitude, longitude, zone}, 18, year,
                       [offset](std::int32_t) { return offset; });
}

YearChart chart_at(double latitude, double longitude, float offset, int year = 2027) {
  return build_year_chart(request_at(latitude, longitude, offset, year));
}

// Counts half cells, not cells: each comparison adds 0 or 1, so a column of 19 plot rows sums to
// 38 over the three kinds of sky.
int count_tone(const ChartGrid& grid, int col, Sky sky) {
  const ChartLayout& l = grid.layout;
  int halves = 0;
  for (int r = l.plot_top; r < l.plot_top + l.plot_rows; ++r) {
    halves += grid.at(r, col).top.sky == sky;
    halves += grid.at(r, col).bottom.sky == sky;
  }
  return halves;
}

// The fewest dates per column that fit are chosen. At 80 columns, 3 go to the hour labels and 77
// remain: 4 dates a column would need 92 columns, 5 need 73. Near one date per column the label
// margin gives way instead, down to 1 at width 366 and 0 at 365. Width 40 is raised to
// kMinChartWidth first, which is why it matches 60.
TEST(ChartGrid, WidthDecidesHowManyDatesShareAColumn) {
  const YearChart chart = chart_at(0, 0, 0);
  struct Case {
    int width, dates_per_column, plot_left;
  };
  for (const Case c : {Case{80, 5, 3}, Case{60, 7, 3}, Case{40, 7, 3}, Case{200, 2, 3},
                       Case{366, 1, 1}, Case{365, 1, 0}, Case{368, 1, 3}, Case{500, 1, 3}}) {
    const ChartGrid grid = lay_out_chart(chart, c.width, 25);
    EXPECT_EQ(grid.width(), std::max(c.width, kMinChartWidth)) << c.width;
    EXPECT_EQ(grid.layout.dates_per_column, c.dates_per_column) << c.width;
    EXPECT_EQ(grid.layout.plot_left, c.plot_left) << c.width;
    EXPECT_LE(grid.layout.plot_left + grid.layout.plot_columns, grid.width()) << c.width;
    // Index 364 is December 31 and must fall in the last plot column, even one only partly filled.
    // At width 80, 364 / 5 = 72, the last of 73 columns.
    EXPECT_EQ(column_of_date(grid.layout, 364),
              grid.layout.plot_left + grid.layout.plot_columns - 1);
  }
}

TEST(ChartGrid, EquatorColumnsAreHalfNightAndMonthsAreNamed) {
  const YearChart chart = chart_at(0, 0, 0);
  const ChartGrid grid = lay_out_chart(chart, 80, 24);
  const ChartLayout& l = grid.layout;
  EXPECT_EQ(l.plot_rows, 19);
  for (int c = l.plot_left; c < l.plot_left + l.plot_columns; ++c) {
    // A column has 2 * 19 = 38 halves for 24 hours, so a twelve-hour night takes about 19 of them,
    // the same number as plot_rows. The tolerance is in halves, each about 38 minutes.
    const int night = 2 * l.plot_rows - count_tone(grid, c, Sky::kDaylight);
    EXPECT_NEAR(night, l.plot_rows, 1.5) << c;
    // Midnight is the middle of the plot: dark.
    EXPECT_NE(grid.at(l.plot_top + l.plot_rows / 2, c).top.sky, Sky::kDaylight);
  }
  auto text_at = [&](int row, int col, int count) {
    std::u32string text;
    for (int i = 0; i < count; ++i) text += grid.at(row, col + i).ch;
    return text;
  };
  EXPECT_EQ(text_at(l.month_row, column_of_date(l, 0), 3), U"Jan");
  EXPECT_EQ(text_at(l.month_row, column_of_date(l, chart.month_start[5]), 3), U"Jun");
  // The plot runs from noon to noon, so its top row is labelled 12 and its middle row, 19 / 2 = 9
  // rows down, is midnight.
  EXPECT_EQ(text_at(l.plot_top, 0, 2), U"12");
  EXPECT_EQ(text_at(l.plot_top + l.plot_rows / 2, 0, 2), U"00");
  EXPECT_EQ(text_at(l.title_row, l.plot_left, 13), U"Nights of 202");
  EXPECT_EQ(text_at(l.legend_row, l.plot_left + 2, 9), U" daylight");
}

TEST(ChartGrid, MarksTodayAndClockChanges) {
  const std::int32_t spring = julian_day_of_text("03-28-2027"),
                     autumn = julian_day_of_text("10-31-2027");
  const YearChart chart = build_year_chart(chart_request(
      {51.5, 0, "Europe/London"}, 18, 2027,
      [=](std::int32_t jd) { return jd >= spring && jd < autumn ? 1.0f : 0.0f; },
      julian_day_of_text("08-15-2027")));
  // At 200 columns two dates share a column, which keeps the three marks apart: date indexes 86,
  // 226 and 303 go to plot columns 43, 113 and 151.
  const ChartGrid grid = lay_out_chart(chart, 200, 49);
  const ChartLayout& l = grid.layout;
  // Subtracting January 1 turns a Julian day into the zero-based date index that column_of_date
  // takes.
  const int first = julian_day_of_text("01-01-2027");
  EXPECT_EQ(grid.at(l.mark_row, column_of_date(l, spring - first)).ch, kClockChangeMark);
  EXPECT_EQ(grid.at(l.mark_row, column_of_date(l, autumn - first)).ch, kClockChangeMark);
  EXPECT_EQ(grid.at(l.mark_row, column_of_date(l, chart.today_index)).ch, kTodayMark);
  EXPECT_EQ(grid.at(l.mark_row, column_of_date(l, chart.today_index)).ink, Ink::kToday);
  int marks = 0;
  // The whole row is scanned, margins included, so a stray or doubled mark fails even when the
  // three expected ones are right.
  for (int c = 0; c < grid.width(); ++c) marks += grid.at(l.mark_row, c).ch != U' ';
  EXPECT_EQ(marks, 3);
}

TEST(ChartTerminal, MonochromeHasNoEscapesAndShadesTheNight) {
  const ChartGrid grid = lay_out_chart(chart_at(78.2, 15.6, 1), 80, 24);
  const std::string text = render_terminal(grid, TerminalColours::kMonochrome);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  count = static_cast<int>(all.size());
  // The text has one line for each grid row; getline adds no empty line for the final newline.
  EXPECT_EQ(count, 24);
  // Midnight in December at 78 N: the last columns are dark, not blank.
  const std::string& midnight =
      all[static_cast<std::size_t>(grid.layout.plot_top + grid.layout.plot_rows / 2)];
  EXPECT_NE(midnight.find("█"), std::string::npos);
  // The plot ends at column 75 of an 80-column grid, so the line must stop at its last dark cell
  // with no blanks after it.
  EXPECT_TRUE(midnight.ends_with("█") || midnight.ends_with("▒")) << midnight;
}

TEST(ChartTerminal, ColourCellsAreHalfBlocksInThePalette) {
  const ChartGrid grid = lay_out_chart(chart_at(0, 0, 0), 80, 24);
  const std::string sixteen = render_terminal(grid, TerminalColours::kSixteen);
  // 38;5; introduces a foreground from the 256-colour palette, which a sixteen-colour terminal may
  // not understand.
  EXPECT_EQ(sixteen.find("38;5;"), std::string::npos);
  EXPECT_NE(sixteen.find("▀"), std::string::npos);
  const std::string many = render_terminal(grid, TerminalColours::k256);
  // Each sequence begins with a reset, then sets the foreground (38) for the drawn half and the
  // background (48) for the other, so no colour carries over from the cell before.
  EXPECT_NE(
      many.find("\x1b[0;38;5;" +
                std::to_string(tone_colour({Sky::kDaylight, 0}, TerminalColours::k256)) + ";48;5;"),
      std::string::npos);
  // Every line ends with the colours reset.
  std::istringstream lines(many);
  std::string line;
  while (std::getline(lines, line)) {
    // Lines without any escape, such as plain text, need no reset.
    if (line.find('\x1b') != std::string::npos) {
      EXPECT_TRUE(line.ends_with("\x1b[0m")) << line;
    }
  }
  // The tones are told apart in both palettes.
  for (const TerminalColours colours : {TerminalColours::kSixteen, TerminalColours::k256}) {
    const int day = tone_colour({Sky::kDaylight, 0}, colours);
    const int twilight = tone_colour({Sky::kTwilight, 0}, colours);
    const int dark = tone_colour({Sky::kDarkness, 0}, colours);
    const int moon = tone_colour({Sky::kDarkness, 3}, colours);
    EXPECT_NE(day, twilight);
    EXPECT_NE(twilight, dark);
    EXPECT_NE(dark, moon);
    EXPECT_NE(moon, day);
    // Moonlight over twilight is not moonlight over darkness, at every level.
    for (std::uint8_t level = 1; level <= kMoonLevels; ++level) {
      const int over_twilight = tone_colour({Sky::kTwilight, level}, colours);
      EXPECT_NE(over_twilight, tone_colour({Sky::kDarkness, level}, colours)) << int{level};
      EXPECT_NE(over_twilight, twilight) << int{level};
      EXPECT_NE(over_twilight, day) << int{level};
    }
  }
}

// Daylight has no moon levels, while twilight and darkness each run from 0 to kMoonLevels, giving
// 1 + 2 * (kMoonLevels + 1) tones. Indexes that stay below kToneCount, never repeat and number
// kToneCount fill the range without a gap, so a table of that size can be indexed by them
// directly.
TEST(ChartTone, EveryToneHasItsOwnPlaceInTheMaps) {
  std::vector<std::size_t> seen;
  for (const Sky sky : {Sky::kDaylight, Sky::kTwilight, Sky::kDarkness}) {
    const std::uint8_t levels = sky == Sky::kDaylight ? 0 : kMoonLevels;
    for (std::uint8_t moon = 0; moon <= levels; ++moon) {
      const std::size_t index = tone_index({sky, moon});
      EXPECT_LT(index, kToneCount);
      EXPECT_EQ(std::count(seen.begin(), seen.end(), index), 0) << index;
      seen.push_back(index);
    }
  }
  EXPECT_EQ(seen.size(), kToneCount);
  // Monochrome: the darker half decides.
  EXPECT_EQ(cell_shade({Sky::kDaylight, 0}, {Sky::kDaylight, 0}), Shade::kBlank);
  EXPECT_EQ(cell_shade({Sky::kDaylight, 0}, {Sky::kTwilight, 0}), Shade::kLight);
  // Darkness in one half with twilight in the other is the medium shade; darkness in both is the
  // full one. The moon level of 2 makes no difference to either.
  EXPECT_EQ(cell_shade({Sky::kDarkness, 2}, {Sky::kTwilight, 0}), Shade::kMedium);
  EXPECT_EQ(cell_shade({Sky::kDarkness, 2}, {Sky::kDarkness, 0}), Shade::kFull);
}

// Backgrounds here go only from 0 to 7, so a bright colour (8 to 15) has to be the foreground. For
// 1 over 11 the block flips to the lower half, with 11 in front. When both are bright, the upper
// keeps its colour and the lower loses its brightness: 15 over 11 gives background 11 - 8 = 3. Two
// equal colours need no split and give a full block.
TEST(ChartTone, HalfBlocksOnDarkBackgrounds) {
  using Glyph = HalfBlock::Glyph;
  struct Case {
    int top, bottom;
    Glyph glyph;
    int foreground, background;
  };
  for (const Case c : {Case{3, 3, Glyph::kFull, 3, 3}, Case{15, 15, Glyph::kFull, 15, 7},
                       Case{2, 5, Glyph::kUpper, 2, 5}, Case{11, 1, Glyph::kUpper, 11, 1},
                       Case{1, 11, Glyph::kLower, 11, 1}, Case{15, 11, Glyph::kUpper, 15, 3}}) {
    const HalfBlock block = dark_background_half_block(c.top, c.bottom);
    EXPECT_EQ(block.glyph, c.glyph) << c.top << "/" << c.bottom;
    EXPECT_EQ(block.foreground, c.foreground) << c.top << "/" << c.bottom;
    EXPECT_EQ(block.background, c.background) << c.top << "/" << c.bottom;
  }
}

// The SGR parameters of every escape sequence in a text.
std::vector<int> sgr_parameters(const std::string& text) {
  std::vector<int> numbers;
  for (std::size_t at = text.find("\x1b["); at != std::string::npos;
       at = text.find("\x1b[", at + 1)) {
    const std::size_t end = text.find('m', at);
    // Skips the escape character and the bracket and stops before the m, so a sequence setting
    // 0;1;33 gives 0, 1 and 33. It relies on every sequence ending in m, and stoi throws on a
    // parameter that is not a number.
    std::istringstream parameters(text.substr(at + 2, end - at - 2));
    std::string number;
    while (std::getline(parameters, number, ';')) numbers.push_back(std::stoi(number));
  }
  return numbers;
}

TEST(ChartTerminal, EightColoursAreTheDarkOnesWithBoldForTheBright) {
  // Every parameter of a whole chart is a reset, bold, or one of the eight
  // colours as foreground or background.
  const YearChart chart = chart_at(40.7, -74, -5);
  for (const int width : {80, 200}) {
    for (const int p : sgr_parameters(
             render_terminal(lay_out_chart(chart, width, 30), TerminalColours::kEight))) {
      // This leaves out 38 and 48, which open the larger palettes, and the bright codes from 90
      // up, which an eight-colour terminal need not know.
      EXPECT_TRUE(p == 0 || p == 1 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47)) << p;
    }
  }
  // Each tone as a one-cell swatch: bright tones in bold, and the nine still
  // told apart by colour and boldness.
  ChartGrid grid(static_cast<int>(kToneCount), 1);
  std::vector<Tone> tones;
  for (const Sky sky : {Sky::kDaylight, Sky::kTwilight, Sky::kDarkness}) {
    const std::uint8_t levels = sky == Sky::kDaylight ? 0 : kMoonLevels;
    for (std::uint8_t moon = 0; moon <= levels; ++moon) tones.push_back({sky, moon});
  }
  for (std::size_t i = 0; i < tones.size(); ++i) {
    GridCell& cell = grid.at(0, static_cast<int>(i));
    cell.band = true;
    // Equal halves make the cell one solid tone, so the line shows each tone once, in the order of
    // the vector.
    cell.top = cell.bottom = tones[i];
  }
  const std::string line = render_terminal(grid, TerminalColours::kEight);
  std::vector<std::string> looks;
  // The semicolon in the pattern passes over the bare reset that closes the line, leaving just the
  // sequences that set a colour.
  for (std::size_t at = line.find("\x1b[0;"); at != std::string::npos;
       at = line.find("\x1b[0;", at + 1)) {
    looks.push_back(line.substr(at, line.find('m', at) - at));
  }
  // Must hold before the loop below, which indexes looks by tone. A repeated or merged sequence
  // would shift the pairs.
  ASSERT_EQ(looks.size(), kToneCount) << line;
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const bool bright = tone_colour(tones[i], TerminalColours::kEight) >= 8;
    // Colour numbers from 8 up are the bright ones, and here they must come out as bold (1)
    // straight after the reset.
    EXPECT_EQ(looks[i].starts_with("\x1b[0;1;"), bright) << looks[i];
    EXPECT_EQ(std::count(looks.begin(), looks.end(), looks[i]), 1) << looks[i];
  }
  EXPECT_EQ(line.find("▀"), std::string::npos);  // one tone: full blocks
  EXPECT_NE(line.find("█"), std::string::npos);
  // Dark above, bright below: the lower half block takes the bright colour.
  grid.at(0, 0).top = {Sky::kTwilight, 0};
  // The bright daylight below cannot be a background, so it becomes the bold foreground 1;33 of a
  // lower half block, with twilight behind it as 44.
  grid.at(0, 0).bottom = {Sky::kDaylight, 0};
  EXPECT_TRUE(render_terminal(grid, TerminalColours::kEight).starts_with("\x1b[0;1;33;44m▄"));
}

TEST(ChartTerminal, OutsideUtf8TheScreensLookalikes) {
  // Today and a clock change are added so that both marks, and their entries in the legend, appear
  // in the text.
  ChartRequest request = request_at(40.7, -74, -5);
  request.today_julian_day = julian_day_of_text("07-04-2027");
  // Dates count from January 1 as 0, and April 1 is 90. Only this day differs, so the offset
  // changes back on day 101; with five dates a column, both fall in plot column 20.
  request.days[100].offset = -4;  // a clock change on April 11
  const ChartGrid grid = lay_out_chart(build_year_chart(request), 80, 24);
  for (const TerminalColours colours : {TerminalColours::kMonochrome, TerminalColours::kEight,
                                        TerminalColours::kSixteen, TerminalColours::k256}) {
    const std::string text = render_terminal(grid, colours, false);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
      // char may be signed, and without the cast a UTF-8 byte would then be negative and pass as
      // ASCII.
      return static_cast<unsigned char>(c) < 0x80;
    })) << int(colours);
    EXPECT_NE(text.find("twilight 18o"), std::string::npos) << int(colours);
    // Latitude 40.7 is 40 degrees and 0.7 * 60 = 42 minutes; the negative longitude is written as
    // W.
    EXPECT_NE(text.find("40o42'N 74o00'W"), std::string::npos) << int(colours);
    EXPECT_NE(text.find('#'), std::string::npos) << int(colours);
  }
  const std::string mono = render_terminal(grid, TerminalColours::kMonochrome, false);
  EXPECT_NE(mono.find("v today  * clock change"), std::string::npos) << mono;
  // The same grid in UTF-8 differs only in those characters.
  std::string utf8 = render_terminal(grid, TerminalColours::kMonochrome, true);
  for (const auto& [from, to] :
       {std::pair{"°", "o"}, {"▼", "v"}, {"♦", "*"}, {"░", "#"}, {"▒", "#"}, {"█", "#"}}) {
    // Searching again from the same place cannot loop, since the single ASCII character put there
    // never matches the text looked for.
    for (std::size_t at = utf8.find(from); at != std::string::npos; at = utf8.find(from, at)) {
      utf8.replace(at, std::string_view(from).size(), to);
    }
  }
  // All three shades become #, so the plain form cannot tell twilight from darkness. Equality of
  // the whole text also shows that nothing moved sideways.
  EXPECT_EQ(utf8, mono);
}

TEST(ChartSvg, EscapesTheTitleAndUsesTheCNumberForm) {
  const std::string svg =
      render_svg(build_year_chart(request_at(-33.87, 151.21, 10, 2027, "A&B <zone>")));
  EXPECT_TRUE(svg.starts_with("<?xml"));
  EXPECT_NE(svg.find("A&amp;B &lt;zone&gt;"), std::string::npos);
  EXPECT_EQ(svg.find("A&B"), std::string::npos);
  // Minutes are rounded, not cut: 0.21 * 60 = 12.6 is written as 13, and 0.87 * 60 = 52.2 as 52.
  EXPECT_NE(svg.find("33&#176;52'S 151&#176;13'E"), std::string::npos);
  EXPECT_NE(svg.find("width=\"2.6\""), std::string::npos);
}

TEST(ChartCommand, RefusesYearsOutsideTheRange) {
  for (const int year : {1799, 2201, -5}) {
    // The request is made before chart_text sees the year, so building it must not throw for such
    // years either; the refusal comes back in error with no text.
    const ChartText out = chart_text(request_at(0, 0, 0, year), ChartFormat::kSvg, ChartCanvas{});
    EXPECT_NE(out.error.find(std::to_string(year)), std::string::npos);
    EXPECT_TRUE(out.text.empty());
  }
  // The last accepted year still needs the first date of 2201, for the morning that ends its last
  // night.
  const ChartText last = chart_text(request_at(0, 0, 0, 2200), ChartFormat::kSvg, ChartCanvas{});
  EXPECT_EQ(last.error, "");
  EXPECT_TRUE(last.text.ends_with("</svg>\n"));
}

TEST(ChartCommand, TerminalChartKeepsARowForThePrompt) {
  const ChartRequest request = request_at(0, 0, 0);
  ChartCanvas canvas;
  canvas.columns = 120;
  canvas.rows = 40;
  const std::string text = chart_text(request, ChartFormat::kTerminal, canvas).text;
  // The chart takes one row fewer than the terminal has, so that the final newline does not scroll
  // its top line away: 40 rows give 39 lines, and the assumed 25 give 24.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 39);
  canvas.columns = 50;  // too narrow: drawn at 80 all the same
  canvas.rows = 0;      // unknown: 25
  const std::string narrow = chart_text(request, ChartFormat::kTerminal, canvas).text;
  EXPECT_EQ(std::count(narrow.begin(), narrow.end(), '\n'), 24);
  // The canvas colours were left at their default, which must therefore write no escapes.
  EXPECT_EQ(narrow.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace varnel::chart
