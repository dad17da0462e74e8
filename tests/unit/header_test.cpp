// The header of a date: the frame, the bottom line by mode, the date line
// and the Julian day number; the header lines of switch N.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "present/date_text.h"
#include "presenter_fixture.h"

namespace varnel {
namespace {

using testing_present::kTextAttr;
using testing_present::kValueAttr;
using testing_present::PresenterFixture;

// A new instance is made for each test, so changes to output, colors or the screen do not carry
// over to the next one.
class HeaderTest : public ::testing::Test, protected PresenterFixture {};

// The two outer dates are 2,524,958 - 2,378,497 = 146,461 days apart: 401 years of 365 days plus
// 97 leap days, less one. This covers the century years without a leap day as well as 2000, which
// has one.
TEST_F(HeaderTest, DateLineAndJulianDayNumber) {
  struct Case {
    int month, day, year;
    const char* line;
    const char* jd;
  };
  const Case cases[] = {
      {1, 5, 1992, "Sunday, January 5, 1992", "2,448,627"},
      {1, 1, 1992, "Wednesday, January 1, 1992", "2,448,623"},
      {1, 10, 1992, "Friday, January 10, 1992", "2,448,632"},
      {1, 1, 1800, "Wednesday, January 1, 1800", "2,378,497"},
      {12, 31, 2200, "Wednesday, December 31, 2200", "2,524,958"},
      {1, 1, 2000, "Saturday, January 1, 2000", "2,451,545"},
      {9, 20, 2000, "Wednesday, September 20, 2000", "2,451,808"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Without this a shorter date line could be followed by the end of the longer one from the
    // case before.
    video.clear(' ', kTextAttr);
    set_date(c.month, c.day, c.year);
    results.show_header(
        julian_day_of_text(date.month_text + "-" + date.day_text + "-" + date.year_text));
    // The longest line here has 29 characters and ends in column 46, clear of the label at 49. The
    // label takes five columns, so the number starts at 54.
    EXPECT_TRUE(field_is(0, 4, 18, c.line, kTextAttr));
    EXPECT_TRUE(field_is(0, 4, 49, "J.D. ", kTextAttr));
    EXPECT_TRUE(field_is(0, 4, 54, c.jd, kValueAttr));
  }
}

TEST_F(HeaderTest, DrawsTheFrameAndSetsTheConsoleToTheTextColours) {
  console.color(4, 1);
  results.show_header(2451545);
  EXPECT_EQ(console.attribute(), kTextAttr);
  // The frame runs from column 10 to 72 and from row 2 to 24; three of its corners are checked.
  EXPECT_EQ(video.character(0, 2, 10), 201);
  EXPECT_EQ(video.character(0, 2, 72), 187);
  EXPECT_EQ(video.character(0, 24, 10), 200);
  EXPECT_EQ(text_at(0, 6, 18, 7), "The Sun");
  EXPECT_EQ(text_at(0, 16, 18, 8), "The Moon");
}

TEST_F(HeaderTest, BottomLineTellsWhichKeysAreOpen) {
  struct Case {
    bool pause_each, range_mode;
    int col;
    const char* text;
    int col2;
    const char* text2;
  };
  // With pause_each set, the line is the same whether or not a range is running. A range without
  // pauses has its own test below.
  const Case cases[] = {
      {false, false, 22, "F3 - Definitions", 48, "F10 - Another"},
      {true, false, 21, "<Esc> - End", 36, "Any Other Key to Continue"},
      {true, true, 21, "<Esc> - End", 36, "Any Other Key to Continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    video.clear(' ', kTextAttr);
    output.pause_each = c.pause_each;
    output.range_mode = c.range_mode;
    results.show_header(2451545);
    EXPECT_EQ(text_at(0, 25, c.col, static_cast<int>(std::string(c.text).size())), c.text);
    EXPECT_EQ(text_at(0, 25, c.col2, static_cast<int>(std::string(c.text2).size())), c.text2);
  }
}

TEST_F(HeaderTest, ARangeRunningThroughShowsOnlyTheStarField) {
  output.range_mode = true;
  results.show_header(2451545);
  const std::string bottom = text_at(0, 25, 1, 80);
  EXPECT_EQ(bottom.find("F3"), std::string::npos);
  EXPECT_EQ(bottom.find("Esc"), std::string::npos);
  // The line must hold something, or the two searches above would also succeed on an empty row.
  EXPECT_NE(bottom, std::string(80, ' '));
}

TEST_F(HeaderTest, TheHeaderLinesOfSwitchNEndWithLineFeedThenReturn) {
  set_date(1, 5, 1992);
  const std::string columns =
      "                   Sun                              Moon            Dark";
  // These checks guard the spacing of the literal itself: "Dark" starts at offset 68 and its four
  // letters end the line at 72.
  ASSERT_EQ(columns.size(), 72u);
  EXPECT_EQ(columns.find("Sun"), 19u);
  EXPECT_EQ(columns.find("Moon"), 52u);
  EXPECT_EQ(columns.find("Dark"), 68u);
  EXPECT_EQ(oneline_header(date),
            "VARNEL Version 3.6\n\r"
            "Sunday, January 5, 1992\n\r" +
                columns + "\n\r" + std::string(76, '-') + "\n\r");
}

TEST_F(HeaderTest, WithoutAScreenNothingIsShown) {
  output.printer_only = true;
  console.color(4, 1);
  // Both pages are copied beforehand, so a write to either one shows up, whatever its position.
  const std::vector<std::uint8_t> page0 = page_bytes(0);
  const std::vector<std::uint8_t> page1 = page_bytes(1);
  texts_only.show_header(2451545);
  EXPECT_EQ(page_bytes(0), page0);
  EXPECT_EQ(page_bytes(1), page1);
  // Colour 4 on 1 is 4 + 1 * 16 = 0x14, the value set above.
  EXPECT_EQ(console.attribute(), 0x14);
}

TEST_F(HeaderTest, SetTextColorsUsesTheNormalColours) {
  // The colours change after the fixture has been built, so they must be looked up at the time of
  // the call: 3 + 1 * 16 = 0x13.
  colors.normal_fg = 3;
  colors.normal_bg = 1;
  results.set_text_colors();
  EXPECT_EQ(console.attribute(), 0x13);
}

}  // namespace
}  // namespace varnel
