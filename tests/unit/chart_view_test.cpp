#include "driver/chart_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "astro/calendar.h"
#include "driver/config.h"
#include "driver/dateentry.h"
#include "present/chart_screen.h"
#include "present/date_text.h"
#include "screen/images.h"
#include "tests/unit/screen_rig.h"

namespace varnel {
namespace {

class ChartViewTest : public testing_screens::ScreenRig {
 protected:
  void SetUp() override {
    ScreenRig::SetUp();
    write(run.config_path, "40.7,-74,-5,1,8\r\n");
    bool missing = false;
    float pause = 0;
    ASSERT_TRUE(load_config(run.config_path, site, pause, missing).ok());
    draw_star_field(screen);
    draw_logo(screen);
    // The screen at every wait for a key.
    on_wait = [this] { pages.emplace_back(video.data(), video.data() + VideoMemory::kPageBytes); };
  }

  bool shows_chart(const std::vector<std::uint8_t>& page) const {
    VideoMemory copy;
    std::copy(page.begin(), page.end(), copy.data());
    std::string title;
    for (int col = 5; col < 5 + 14; ++col) title += static_cast<char>(copy.character(0, 2, col));
    return title.rfind("Nights of ", 0) == 0;
  }

  std::vector<std::vector<std::uint8_t>> pages;
};

TEST_F(ChartViewTest, F7ShowsTheYearEnteredAndAKeyPutsTheScreenBack) {
  // Today is March 5, 1991; the year field (the third) is changed to 1990.
  type({"\r", "\r", "9", "0", keys::kF7, "x", keys::kF10});
  std::int32_t begin = 0, end = 0;
  EXPECT_EQ(enter_dates(ctx, {1991, 3, 5}, begin, end), DateEntryResult::kAccepted);
  EXPECT_EQ(script.pending(), 0u);

  const auto first_chart =
      std::find_if(pages.begin(), pages.end(), [&](const auto& p) { return shows_chart(p); });
  ASSERT_NE(first_chart, pages.end()) << "the chart was never shown";
  ASSERT_NE(first_chart, pages.begin());
  const auto back =
      std::find_if(first_chart, pages.end(), [&](const auto& p) { return !shows_chart(p); });
  ASSERT_NE(back, pages.end()) << "the chart never went away";
  // Cell for cell the date-entry screen it left.
  EXPECT_TRUE(*(first_chart - 1) == *back);

  VideoMemory chart;
  std::copy(first_chart->begin(), first_chart->end(), chart.data());
  std::string title;
  for (int col = 5; col < 5 + 20; ++col) title += static_cast<char>(chart.character(0, 2, col));
  EXPECT_EQ(title, "Nights of 1990 at 40");
  EXPECT_EQ(begin, julian_day_of_text("03-05-1990"));
  // The double frame, no today's mark in another year, the clock changes of
  // April 1 and October 28 (dates 90 and 300, five dates a column) and the
  // first legend swatch in the daylight colour.
  EXPECT_EQ(chart.character(0, 1, 1), 0xC9);
  EXPECT_EQ(chart.character(0, 25, 80), 0xBC);
  std::string marks;
  for (int col = 2; col < 80; ++col) marks += static_cast<char>(chart.character(0, 4, col));
  EXPECT_EQ(marks.find('\x1f'), std::string::npos);
  EXPECT_EQ(chart.character(0, 4, 2 + 3 + 90 / 5), 0x04);
  EXPECT_EQ(chart.character(0, 4, 2 + 3 + 300 / 5), 0x04);
  EXPECT_EQ(chart.character(0, 23, 5), 0xDB);
  EXPECT_EQ(chart.attribute(0, 23, 5) & 0x0F, chart::screen_colour({chart::Sky::kDaylight, 0}));
}

// The PC's sixteen colours still tell every tone apart, the Moon over
// twilight from the Moon over darkness included.
TEST(ChartScreenColours, EveryToneHasItsOwnColour) {
  using chart::Sky;
  std::vector<int> seen;
  for (const Sky sky : {Sky::kDaylight, Sky::kTwilight, Sky::kDarkness}) {
    const std::uint8_t levels = sky == Sky::kDaylight ? 0 : chart::kMoonLevels;
    for (std::uint8_t moon = 0; moon <= levels; ++moon) {
      const int colour = chart::screen_colour({sky, moon});
      EXPECT_TRUE(colour >= 0 && colour < 16) << colour;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), colour), 0)
          << "sky " << static_cast<int>(sky) << ", Moon level " << int{moon};
      seen.push_back(colour);
    }
  }
}

// Bit 7 of an attribute is blink: no cell of the chart may set it, not
// even one whose halves are both in a bright colour (the full Moon over a
// long winter night, the legend's brightest swatches).
TEST_F(ChartViewTest, ColourChartNeverBlinks) {
  type({"x"});
  show_year_chart(ctx, julian_day_of_text("01-01-2027"), {2027, 7, 4});
  ASSERT_FALSE(pages.empty());
  VideoMemory chart;
  std::copy(pages.back().begin(), pages.back().end(), chart.data());
  int bright_blocks = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const std::uint8_t attribute = chart.attribute(0, row, col);
      EXPECT_EQ(attribute & 0x80, 0) << row << "," << col;
      bright_blocks += chart.character(0, row, col) == 0xDB && (attribute & 0x08) != 0;
    }
  }
  EXPECT_GT(bright_blocks, 0) << "no cell in a bright colour to try";
}

TEST_F(ChartViewTest, MonochromeDisplayGetsShades) {
  run.output.colour_display = false;
  type({"x"});
  show_year_chart(ctx, julian_day_of_text("01-01-2027"), {2027, 7, 4});
  // Today's mark on July 4.
  VideoMemory last;
  ASSERT_FALSE(pages.empty());
  std::copy(pages.back().begin(), pages.back().end(), last.data());
  EXPECT_EQ(last.character(0, 4, 2 + 3 + 184 / 5), 0x1F);
  ASSERT_FALSE(pages.empty());
  VideoMemory chart;
  std::copy(pages.back().begin(), pages.back().end(), chart.data());
  // Midnight of a winter night at 40 N: darkness or moonlight, no colour.
  const std::uint8_t shade = chart.character(0, 2 + 3 + 9, 5);
  EXPECT_TRUE(shade == 0xDB || shade == 0xB1) << int(shade);
  for (int row = 2; row < 25; ++row) {
    for (int col = 2; col < 80; ++col) {
      const std::uint8_t attribute = chart.attribute(0, row, col);
      EXPECT_TRUE(attribute == 0x07 || attribute == 0x0F) << row << "," << col;
    }
  }
}

}  // namespace
}  // namespace varnel
