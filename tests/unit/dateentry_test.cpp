/*
 * Plays scripted keys into the date-entry screen and checks what comes back: the result, the two
 * Julian day numbers, the output modes and the cells left in video memory. Tests pass their keys
 * to enter(), which also fails when the screen returns before reading them all. An on_wait hook,
 * set before enter(), runs at each wait for a key, ahead of that key taking effect, so it sees the
 * outcome of the keys before it. The site, run.output and the screen belong to the fixture and
 * carry over from one enter() to the next, so the table-driven tests reset what they depend on.
 */
#include "driver/dateentry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "driver/config.h"
#include "present/date_text.h"
#include "screen/images.h"
#include "tests/support/testing.h"
#include "tests/unit/screen_rig.h"

namespace varnel {
namespace {

using namespace keys;  // the named keys: kEnter, kEsc, kUp, kF1 ...
std::string F(int n) { return function_key(n); }

class DateEntryTest : public testing_screens::ScreenRig {
 protected:
  void SetUp() override {
    ScreenRig::SetUp();
    // The file must exist before load_config reads it. The third field is the zone (-5 is Eastern,
    // -8 Pacific) and the fourth switches daylight time on or off.
    write(run.config_path, "33.82,-84.35,-5,1,8\r\n");
    bool missing = false;
    float pause = 0;
    // A failed load ends SetUp here, and the test body is then skipped.
    ASSERT_TRUE(load_config(run.config_path, site, pause, missing).ok());
    // What the program shows before the date-entry screen.
    draw_star_field(screen);
    draw_logo(screen);
  }

  // begin_jd and end_jd are the fixture's and the next call can overwrite them, so a test checks
  // them first. A test that gives no date starts from March 5, 1991, which is where expected dates
  // such as 12-05-1991 get their day and year.
  DateEntryResult enter(const std::vector<std::string>& typed,
                        const astro::CalendarDate& today = {1991, 3, 5}) {
    type(typed);
    const DateEntryResult result = enter_dates(ctx, today, begin_jd, end_jd);
    EXPECT_EQ(script.pending(), 0u) << "keys left unread";
    return result;
  }

  // Cells of a row, character and attribute, from col1 to col2.
  static std::vector<int> cells(const VideoMemory& v, int row, int col1, int col2) {
    // Character in the low byte, attribute above it: 'A' (0x41) in attribute 0x0E becomes 0x0E41,
    // so one comparison covers both. Both end columns count: 31 to 53 gives 23 cells.
    std::vector<int> c;
    for (int col = col1; col <= col2; ++col)
      c.push_back(v.character(0, row, col) | v.attribute(0, row, col) << 8);
    return c;
  }

  std::int32_t begin_jd = 0, end_jd = 0;
};

TEST_F(DateEntryTest, TodaysDateIsTheDefault) {
  struct Today {
    astro::CalendarDate today;
    const char* month;
    const char* day;
    const char* year;
  };
  const Today days[] = {{{1991, 3, 5}, "3 ", "5 ", "1991"},
                        {{1999, 12, 25}, "12", "25", "1999"},
                        {{2200, 10, 1}, "10", "1 ", "2200"}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.year);
    std::vector<std::string> shown;
    // F10 is the sole key, so there is one wait, and shown holds the form as first drawn.
    on_wait = [&] { shown = {text_at(11, 31, 2), text_at(11, 41, 2), text_at(11, 50, 4)}; };
    EXPECT_EQ(enter({F(10)}, d.today), DateEntryResult::kAccepted);
    EXPECT_EQ(shown, (std::vector<std::string>{d.month, d.day, d.year}));
    EXPECT_EQ(begin_jd, astro::julian_day_number(d.today));
    EXPECT_EQ(end_jd, begin_jd);
  }
}

// Enter moves from month to day to year, and the two digits typed in the year turn 1991 into 1990.
// The expected number comes from the same impossible date, so the test fixes that the screen
// neither refuses nor corrects it, not which day it becomes.
TEST_F(DateEntryTest, TypedDatesAreHandedToTheConversionAsTheyStand) {
  // February 30 passes the day's limits and goes to the conversion.
  EXPECT_EQ(enter({"2", kEnter, "3", "0", kEnter, "9", "0", F(10)}), DateEntryResult::kAccepted);
  EXPECT_EQ(begin_jd, julian_day_of_text("02-30-1990"));
  EXPECT_EQ(end_jd, begin_jd);
  EXPECT_EQ(sound.count(), 0);
}

TEST_F(DateEntryTest, MonthThirteenIsRefusedAndTheCursorStays) {
  std::vector<int> cursor_columns;
  on_wait = [&] { cursor_columns.push_back(console.row() * 100 + console.col()); };
  // The first F10 fails on month 13 with one buzz. Home goes back to the first cell, 12 overwrites
  // the 13, and the second F10 passes. Day and year were not touched, hence 12-05-1991.
  EXPECT_EQ(enter({"1", "3", F(10), kHome, "1", "2", F(10)}), DateEntryResult::kAccepted);
  EXPECT_EQ(sound.count(), 1);
  // Row * 100 + column at each wait: "1" typed at 11/31, "3" at 11/32.
  ASSERT_EQ(cursor_columns.size(), 7u);
  // Entry n is the wait before key n, counting from 0: 2 is before the refused F10, 3 after its
  // buzz, 4 after Home.
  EXPECT_EQ(cursor_columns[2], 1132);
  EXPECT_EQ(cursor_columns[3], 1132) << "the buzz keeps the cursor in the month";
  EXPECT_EQ(cursor_columns[4], 1131);
  EXPECT_EQ(begin_jd, julian_day_of_text("12-05-1991"));
}

// Three Enters step over the begin date and leave it at today's, so the digits after them land in
// the end date.
TEST_F(DateEntryTest, ARangeGivesBothDates) {
  EXPECT_EQ(
      enter({F(8), kEnter, kEnter, kEnter, "1", "2", kEnter, "3", "1", kEnter, "9", "2", F(10)}),
      DateEntryResult::kAccepted);
  EXPECT_EQ(begin_jd, julian_day_of_text("03-05-1991"));
  EXPECT_EQ(end_jd, julian_day_of_text("12-31-1992"));
  EXPECT_TRUE(run.output.range_mode);
  EXPECT_TRUE(run.output.pause_each);
}

TEST_F(DateEntryTest, F6AndEscQuitF10Accepts) {
  EXPECT_EQ(enter({F(6)}), DateEntryResult::kQuit);
  EXPECT_EQ(enter({kEsc}), DateEntryResult::kQuit);
  // F7 shows the year chart and comes back to the form.
  EXPECT_EQ(enter({F(7), "x", F(10)}), DateEntryResult::kAccepted);
  EXPECT_EQ(enter({F(10)}), DateEntryResult::kAccepted);
}

// The form expected on the screen. Both range values share the range form; kRangeWithKeys has the
// range keys drawn over it, as after F8, while F9 gives the form without them.
enum class Frame { kOneDate, kRange, kRangeWithKeys };
// What is expected at a mark's place; kStars means that no mark was drawn and the star field still
// shows.
enum class Mark { kStars, kShort, kLong, kPause };

struct ModeCase {
  const char* what;
  std::vector<int> function_keys;
  // 0 is no printout, 1 the long one (F5), 2 the short one (F4 and F9).
  int print_mode;
  bool range_mode, pause_each;
  Frame frame;
  Mark at13, at29;
  // Month, day and year of one date (3) or of both (6).
  int fields_shown;
};

// F4 and F5 replace each other, and a second press switches the printout off. The path matters,
// not just the last key: F4 twice ends with print mode 0 and the pause on, F8 twice with print
// mode 0 and the pause off.
TEST_F(DateEntryTest, ModeKeysSetTheModesAndDrawTheirMarks) {
  // clang-format off
  const ModeCase cases[] = {
      {"F4", {4}, 2, false, false, Frame::kOneDate, Mark::kShort, Mark::kStars, 3},
      {"F4 twice", {4, 4}, 0, false, true, Frame::kOneDate, Mark::kStars, Mark::kPause, 3},
      {"F5", {5}, 1, false, false, Frame::kOneDate, Mark::kLong, Mark::kStars, 3},
      {"F5 twice", {5, 5}, 0, false, true, Frame::kOneDate, Mark::kStars, Mark::kPause, 3},
      {"F4 then F5", {4, 5}, 1, false, false, Frame::kOneDate, Mark::kLong, Mark::kStars, 3},
      {"F5 then F4", {5, 4}, 2, false, false, Frame::kOneDate, Mark::kShort, Mark::kStars, 3},
      {"F8", {8}, 0, true, true, Frame::kRangeWithKeys, Mark::kStars, Mark::kPause, 6},
      {"F8 twice", {8, 8}, 0, false, false, Frame::kOneDate, Mark::kStars, Mark::kStars, 3},
      {"F9", {9}, 2, true, false, Frame::kRange, Mark::kShort, Mark::kStars, 6},
      {"F9 twice", {9, 9}, 0, false, false, Frame::kOneDate, Mark::kStars, Mark::kStars, 3},
      {"F8 then F9", {8, 9}, 2, true, false, Frame::kRange, Mark::kShort, Mark::kStars, 6},
      {"F9 then F8", {9, 8}, 0, true, true, Frame::kRangeWithKeys, Mark::kStars, Mark::kPause, 6},
      // A printout switched off turns the pause on, and F9 then keeps it.
      {"F4 twice then F9", {4, 4, 9}, 2, true, true, Frame::kRange, Mark::kShort, Mark::kPause, 6},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case ends with its modes in run.output and its marks on the screen, so the next one needs
    // default modes and a fresh star field to be measured by its own keys alone.
    run.output = OutputState{};
    draw_star_field(screen);
    std::vector<std::string> typed;
    for (int n : c.function_keys) typed.push_back(F(n));
    typed.push_back(F(10));
    std::vector<int> row15_at_last_wait;
    // Overwritten at each wait, so the cells from just before F10 remain. The hook refers to
    // locals of this pass and must be replaced before the next enter().
    on_wait = [&] { row15_at_last_wait = cells(video, 15, 31, 53); };
    EXPECT_EQ(enter(typed), DateEntryResult::kAccepted);
    EXPECT_EQ(run.output.print_mode, c.print_mode);
    EXPECT_EQ(run.output.range_mode, c.range_mode);
    EXPECT_EQ(run.output.pause_each, c.pause_each);

    // The reference picture is drawn in a video memory of its own and has no field contents, so
    // the rows compared cell for cell are ones without date fields.
    VideoMemory expected;
    Screen expected_screen{expected};
    draw_star_field(expected_screen);
    if (c.frame == Frame::kOneDate) draw_single_date_entry(expected_screen);
    if (c.frame != Frame::kOneDate) draw_date_range_entry(expected_screen);
    if (c.frame == Frame::kRangeWithKeys) draw_range_keys(expected_screen);
    if (c.at13 == Mark::kShort) draw_short_printout_mark(expected_screen);
    if (c.at13 == Mark::kLong) draw_long_printout_mark(expected_screen);
    if (c.at29 == Mark::kPause) draw_pause_mark(expected_screen);
    EXPECT_EQ(cells(video, 25, 1, 80), cells(expected, 25, 1, 80));
    EXPECT_EQ(cells(video, 16, 10, 72), cells(expected, 16, 10, 72));
    EXPECT_EQ(cells(video, 23, 10, 72), cells(expected, 23, 10, 72));

    // The end-date fields are written only while a range is entered.
    const bool end_fields_written = row15_at_last_wait != cells(expected, 15, 31, 53);
    EXPECT_EQ(end_fields_written, c.fields_shown == 6);
    EXPECT_EQ(end_jd, begin_jd) << "the end date is today's too";
  }
}

TEST_F(DateEntryTest, FieldsAreRewrittenWithoutTheirLeadingZero) {
  std::vector<std::string> month_shown;
  on_wait = [&] { month_shown.push_back(text_at(11, 31, 2) + "|" + text_at(11, 41, 2)); };
  // Two waits, before F4 and before F10: the second sees the fields as F4 left them.
  EXPECT_EQ(enter({F(4), F(10)}), DateEntryResult::kAccepted);
  EXPECT_EQ(month_shown, (std::vector<std::string>{"3 |5 ", "3 |5 "}));
  EXPECT_EQ(begin_jd, julian_day_of_text("03-05-1991"));
}

TEST_F(DateEntryTest, DefaultsPanelAndTheDaylightLine) {
  struct PanelCase {
    const char* line;  // the site's file
    bool colour;       // a colour adapter
    const char* zone_name;
    const char* daylight;  // row 19 from column 33
    // Where IS or IS NOT stands. The text starts at column 33 and "Daylight time system " has 21
    // characters, so 33 + 21 = 54; "Daylight savings time " has 22, which gives 55.
    int is_column, is_length;
    // Stretches in the plain colour around the highlighted words. IS NOT at 54 to 59 is followed
    // by column 60, and " in effect." takes 11 cells.
    std::vector<std::pair<int, int>> plain;  // repainted (first column, count)
  };
  // clang-format off
  const PanelCase cases[] = {
      {"33.82,-84.35,-5,1,8\r\n", true, "Eastern", "Daylight time system IS in effect.",
       54, 2, {{56, 11}}},
      {"33.82,-84.35,-5,0,8\r\n", true, "Eastern",
       "Daylight time system IS NOT in effect.", 54, 6, {{60, 11}}},
      {"40,10,1,1,8\r\n", true, "+1 Hours", "Daylight savings time IS in effect.", 55,
       2, {{42, 13}, {57, 12}}},
      {"40,10,1,0,8\r\n", true, "+1 Hours",
       "Daylight savings time IS NOT in effect.", 55, 6, {{42, 13}, {61, 11}}},
      {"-33.9,151.2,10,0,8\r\n", false, "+10 Hours",
       "Daylight savings time IS NOT in effect.", 55, 6, {{42, 13}, {61, 11}}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    {
      // The enclosing braces close the stream, which flushes the line before load_config reads it.
      // Binary mode keeps \r\n as written.
      std::ofstream out(run.config_path, std::ios::binary | std::ios::trunc);
      out << c.line;
    }
    bool missing = false;
    float pause = 0;
    ASSERT_TRUE(load_config(run.config_path, site, pause, missing).ok());
    run.output.colour_display = c.colour;
    const bool colour = c.colour;
    run.colors.highlight_fg = colour ? 14 : 15;
    // Set again in each pass, since an entry without colour changes them to 12 and 13.
    run.colors.cursor_start = 6;
    run.colors.cursor_end = 7;
    const int highlight = colour ? 0x0E : 0x0F;
    const int plain = colour ? 0x02 : 0x07;

    EXPECT_EQ(enter({F(10)}), DateEntryResult::kAccepted);

    EXPECT_EQ(text_at(17, 25, static_cast<int>(site.latitude_text.size())), site.latitude_text);
    const int lon_length = static_cast<int>(site.longitude_text.size());
    // Longitude is right-aligned to end at column 30, so 6 characters start at 25. Latitude starts
    // at 25 whatever its length.
    EXPECT_EQ(text_at(19, 31 - lon_length, lon_length), site.longitude_text);
    EXPECT_EQ(text_at(17, 44, static_cast<int>(std::string(c.zone_name).size())), c.zone_name);
    EXPECT_EQ(attrs_at(17, 25, 6), std::vector<int>(6, highlight));
    EXPECT_EQ(attrs_at(19, 31 - lon_length, lon_length), std::vector<int>(lon_length, highlight));
    EXPECT_EQ(attrs_at(17, 44, 5), std::vector<int>(5, highlight));

    const std::string daylight = c.daylight;
    EXPECT_EQ(text_at(19, 33, static_cast<int>(daylight.size())), daylight);
    EXPECT_EQ(attrs_at(19, c.is_column, c.is_length), std::vector<int>(c.is_length, highlight));
    for (const auto& [column, count] : c.plain) {
      EXPECT_EQ(attrs_at(19, column, count), std::vector<int>(count, plain)) << column;
    }
    EXPECT_EQ(run.colors.cursor_start, colour ? 6 : 12);
    EXPECT_EQ(run.colors.cursor_end, colour ? 7 : 13);
  }
}

TEST_F(DateEntryTest, HelpAndDefinitionsGiveTheScreenBackWhole) {
  struct PagesCase {
    const char* what;
    std::vector<std::string> before;  // keys that set the screen up
    std::string pages_key;
    std::vector<std::string> in_pages;  // keys read on the pages
    const char* first_title;
  };
  // Named strings, because the table holds c_str() pointers into them that must stay valid through
  // the loop.
  const std::string kInput1 = "HELP FOR THE INPUT SCREEN - 1";
  const std::string kDefs1 = "D E F I N I T I O N S - 1";
  // clang-format off
  const PagesCase cases[] = {
      {"F1 on one date", {}, F(1), {kEsc}, kInput1.c_str()},
      {"F1 in a paused range", {F(8)}, F(1), {kEsc}, kInput1.c_str()},
      {"F1 in a printed range", {F(9)}, F(1), {"x", "x", "x"}, kInput1.c_str()},
      {"F1 in a range with a typed end month", {F(8), kEnter, kEnter, kEnter, "1", "1"}, F(1),
       {kEsc}, kInput1.c_str()},
      {"F3 in a paused range", {F(8)}, F(3), {kEsc}, kDefs1.c_str()},
      {"F3 in a paused range, all pages", {F(8)}, F(3), {"x", "x", "x"}, kDefs1.c_str()},
      {"F3 in a printed range", {F(9)}, F(3), {kEsc}, kDefs1.c_str()},
      {"F3 on one date with a printout", {F(4)}, F(3), {kEsc}, kDefs1.c_str()},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run.output = OutputState{};
    draw_star_field(screen);
    std::vector<std::vector<int>> screens;
    std::vector<std::string> titles;
    on_wait = [&] {
      std::vector<int> all;
      for (int row = 1; row <= 25; ++row) {
        const std::vector<int> line = cells(video, row, 1, 80);
        all.insert(all.end(), line.begin(), line.end());
      }
      screens.push_back(all);
      titles.push_back(text_at(9, 11, 61));
    };
    std::vector<std::string> typed = c.before;
    typed.push_back(c.pages_key);
    typed.insert(typed.end(), c.in_pages.begin(), c.in_pages.end());
    // This Esc is read by the form and quits; an Esc in in_pages is read by a page and just
    // returns to the form.
    typed.push_back(kEsc);
    EXPECT_EQ(enter(typed), DateEntryResult::kQuit);
    // The wait for the pages key shows the screen as it was; the wait after
    // the pages must show the same, cell for cell.
    const std::size_t at_pages_key = c.before.size();
    // One wait for each key. F8, F1, Esc, Esc gives 4: index 0 before F8, 1 before F1, 2 on the
    // first page, 3 back on the form. A wrong count ends the test before the indexes below are
    // used.
    ASSERT_EQ(screens.size(), c.before.size() + 1 + c.in_pages.size() + 1);
    EXPECT_NE(titles[at_pages_key + 1].find(c.first_title), std::string::npos)
        << titles[at_pages_key + 1];
    EXPECT_TRUE(screens.back() == screens[at_pages_key]) << "the screen did not come back whole";
  }
}

TEST_F(DateEntryTest, AfterF1InARangeDownReachesTheEndDate) {
  // Down from the month goes to the end date's month on row 15.
  std::vector<int> cursor;
  on_wait = [&] { cursor.push_back(console.row() * 100 + console.col()); };
  EXPECT_EQ(enter({F(8), F(1), kEsc, keys::kDown, "1", "1", F(10)}), DateEntryResult::kAccepted);
  // After two digits the cursor rests on the month's second cell, column 32, as it does on row 11.
  EXPECT_EQ(cursor.back(), 1532);
  EXPECT_EQ(text_at(15, 22, 3), "End");
  EXPECT_EQ(end_jd, julian_day_of_text("11-05-1991"));
}

TEST_F(DateEntryTest, EscAndF6EndTheProgramWhateverTheFieldsHold) {
  struct QuitCase {
    const char* what;
    std::vector<std::string> keys;
  };
  // clang-format off
  const QuitCase cases[] = {
      {"month 99, Esc", {"9", "9", kEsc}},
      {"month 99, F6", {"9", "9", F(6)}},
      {"day 0, Esc", {kEnter, "0", kEsc}},
      {"blank year, F6", {kEnter, kEnter, " ", " ", F(6)}},
      {"end month 13 in a range, Esc", {F(8), kEnter, kEnter, kEnter, "1", "3", kEsc}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run.output = OutputState{};
    // The count runs on through the cases, so each is checked against its value beforehand.
    const int buzzes_before = sound.count();
    EXPECT_EQ(enter(c.keys), DateEntryResult::kQuit);
    EXPECT_EQ(sound.count(), buzzes_before) << "no buzz on the way out";
  }
  // The other function keys still wait for a valid field.
  EXPECT_EQ(enter({"9", "9", F(10), kHome, "1", "2", F(10)}), DateEntryResult::kAccepted);
  EXPECT_EQ(begin_jd, julian_day_of_text("12-05-1991"));
}

TEST_F(DateEntryTest, F2RunsTheSetupAndStartsAgainOnTodaysDate) {
  std::vector<std::string> month_shown;
  on_wait = [&] { month_shown.push_back(text_at(11, 31, 2)); };
  // A typed month, F4, then F2: Esc leaves the setup without saving.
  EXPECT_EQ(enter({"1", "1", F(4), F(2), kEsc, F(10)}), DateEntryResult::kAccepted);
  // The typed 11 is gone: had it survived the restart, this would be 11-05-1991.
  EXPECT_EQ(begin_jd, julian_day_of_text("03-05-1991"));
  EXPECT_EQ(month_shown.back(), "3 ");
  EXPECT_EQ(run.output.print_mode, kShortPrintout) << "the modes survive the restart";
  EXPECT_EQ(site.zone_name, "Eastern");

  // Saving there: the panel shows the new site, and nothing ends the program.
  EXPECT_EQ(enter({F(2), "p", F(10), F(10)}), DateEntryResult::kAccepted);
  // In the setup p picks Pacific and the first F10 saves; the second F10 accepts the form.
  EXPECT_EQ(site.zone_name, "Pacific");
  EXPECT_EQ(text_at(17, 44, 7), "Pacific");
  std::ifstream in(run.config_path, std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), {});
  // The zone goes from -5 to -8 and the last field from 8 to 1, while the coordinates and the
  // daylight switch are written back as they were read.
  EXPECT_EQ(file, "33.82,-84.35,-8,1,1\r\n");
}

}  // namespace
}  // namespace varnel
