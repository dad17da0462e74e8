// The 36 stored images, checked against the screens they must draw.

#include "screen/images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "screen/image_art.h"
#include "screen/image_catalogue.h"
#include "screen/image_record.h"
#include "screen/screen.h"
#include "screen/video_memory.h"
#include "text/cp437.h"

namespace varnel {
namespace {

using DrawFn = void (*)(Screen&, int, int);

// An attribute byte holds the foreground colour in its low four bits and the background in the
// three bits above. So 17h is grey 7 on blue 1, 1Fh is bright white on the same blue, and 74h is
// red 4 on grey 7.
constexpr std::uint8_t kGrey = 0x07, kWhite = 0x0F, kYellow = 0x0E, kGreen = 0x02,
                       kLightGreen = 0x0A, kCyan = 0x03, kLightCyan = 0x0B, kTextOnBlue = 0x17,
                       kBrightOnBlue = 0x1F, kYellowOnBlue = 0x1E, kBar = 0x71, kRedOnGrey = 0x74;

// The CP437 bytes of a text written in UTF-8.
std::string cp(std::string_view utf8) {
  // Needed because the test texts are UTF-8 while video memory holds one CP437 byte per cell. The
  // three bytes of '═' become the single byte CDh, so the result's size is the number of cells.
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t c = 0;
    // A bad sequence ends the loop here; pos may not have moved, so going on might never finish.
    if (!next_code_point(utf8, pos, c)) {
      ADD_FAILURE() << "bad UTF-8 in a test text";
      return out;
    }
    std::optional<std::uint8_t> code = unicode_to_cp437(c);
    if (!code) ADD_FAILURE() << "no CP437 code for U+" << std::hex << static_cast<unsigned>(c);
    // The '?' keeps the text at its full length, so the cells after it are still compared at their
    // own columns.
    out += static_cast<char>(code.value_or('?'));
  }
  return out;
}

// A screen of 80 x 25 cells, as expected or as drawn.
struct Cells {
  // 80 x 25 = 2000 cells, blank and grey, the same state that ImagesTest::fresh gives the real
  // screen. A cell that a test does not set is therefore expected to be blank.
  std::vector<std::uint8_t> ch = std::vector<std::uint8_t>(2000, ' ');
  std::vector<std::uint8_t> attr = std::vector<std::uint8_t>(2000, kGrey);
  static std::size_t at(int row, int col) {
    // Rows and columns count from 1: row 1 column 1 is index 0 and row 25 column 80 is 24 x 80 +
    // 79 = 1999.
    return static_cast<std::size_t>((row - 1) * 80 + col - 1);
  }
  // Writes from (row, col) to the right by increasing index, with no stop at column 80. The caller
  // chooses texts that fit.
  void put(int row, int col, std::string_view utf8, std::uint8_t a) {
    std::string s = cp(utf8);
    for (std::size_t i = 0; i < s.size(); ++i) {
      ch[at(row, col) + i] = static_cast<std::uint8_t>(s[i]);
      attr[at(row, col) + i] = a;
    }
  }
  void fill(int row, int col, int count, std::uint8_t c, std::uint8_t a) {
    for (int i = 0; i < count; ++i) {
      ch[at(row, col) + i] = c;
      attr[at(row, col) + i] = a;
    }
  }
};

// Draws one image or several into video memory and reads page 0 back cell by cell. fresh starts
// from a blank grey screen, while draw leaves what is there, as needed for images laid over
// others.
class ImagesTest : public ::testing::Test {
 protected:
  VideoMemory video_;
  Screen screen_{video_};

  void draw(DrawFn image, int row = 0, int col = 0) { image(screen_, row, col); }
  void fresh(DrawFn image, int row = 0, int col = 0) {
    video_.clear(' ', kGrey);
    draw(image, row, col);
  }
  std::string text(int row, int col, int count) const {
    std::string s;
    for (int c = col; c < col + count; ++c) s += static_cast<char>(video_.character(0, row, c));
    return s;
  }
  std::uint8_t attr(int row, int col) const { return video_.attribute(0, row, col); }
  // The text at (row, col), and that every one of its cells has attribute a.
  void expect_text(int row, int col, std::string_view utf8, std::uint8_t a) const {
    // Converted first, because the count of cells must come from the CP437 bytes: "├────DEFAULTS"
    // is 23 bytes in UTF-8 but covers 13 cells.
    const std::string want = cp(utf8);
    EXPECT_EQ(text(row, col, static_cast<int>(want.size())), want)
        << "row " << row << " col " << col;
    for (int i = 0; i < static_cast<int>(want.size()); ++i) {
      EXPECT_EQ(attr(row, col + i), a) << "attribute at row " << row << " col " << col + i;
    }
  }
  // Looks at the characters alone; the attribute of a blank cell is not checked.
  void expect_blank(int row, int col, int count) const {
    EXPECT_EQ(text(row, col, count), std::string(static_cast<std::size_t>(count), ' '))
        << "row " << row << " cols " << col << "-" << col + count - 1;
  }
  // Every cell of the rectangle equal to the expected screen.
  void expect_cells(const Cells& want, int row1, int col1, int row2, int col2) const {
    // Both corners belong to the rectangle. The checks do not stop at the first difference, so a
    // shifted image reports each wrong cell.
    for (int r = row1; r <= row2; ++r) {
      for (int c = col1; c <= col2; ++c) {
        EXPECT_EQ(video_.character(0, r, c), want.ch[Cells::at(r, c)])
            << "character at row " << r << " col " << c;
        EXPECT_EQ(attr(r, c), want.attr[Cells::at(r, c)])
            << "attribute at row " << r << " col " << c;
      }
    }
  }
};

// Expected stored place and size of one image. The list's order counts too, since entry i is
// compared with entry i of image_catalogue().
struct CatalogueEntry {
  const char* name;
  DrawFn draw;
  int row, col, width, height;
};

// clang-format off
const CatalogueEntry kCatalogue[] = {
    {"draw_title_screen", draw_title_screen, 1, 1, 80, 25},
    {"draw_star_field", draw_star_field, 1, 1, 80, 25},
    {"draw_logo", draw_logo, 4, 29, 21, 4},
    {"draw_empty_frame", draw_empty_frame, 8, 10, 63, 17},
    {"draw_single_date_entry", draw_single_date_entry, 8, 10, 63, 17},
    {"draw_date_range_entry", draw_date_range_entry, 8, 10, 63, 17},
    {"draw_range_keys", draw_range_keys, 23, 11, 61, 1},
    {"draw_setup_screen", draw_setup_screen, 1, 1, 80, 25},
    {"draw_listed_zone_panel", draw_listed_zone_panel, 16, 1, 80, 10},
    {"draw_international_zone_panel", draw_international_zone_panel, 16, 1, 80, 10},
    {"draw_input_help_page_1", draw_input_help_page_1, 8, 10, 63, 17},
    {"draw_input_help_page_2", draw_input_help_page_2, 8, 10, 63, 17},
    {"draw_input_help_page_3", draw_input_help_page_3, 8, 10, 63, 17},
    {"draw_setup_help_page_1", draw_setup_help_page_1, 8, 10, 63, 17},
    {"draw_setup_help_page_2", draw_setup_help_page_2, 8, 10, 63, 17},
    {"draw_setup_help_page_3", draw_setup_help_page_3, 8, 10, 63, 17},
    {"draw_definitions_page_1", draw_definitions_page_1, 8, 10, 63, 17},
    {"draw_definitions_page_2", draw_definitions_page_2, 8, 10, 63, 17},
    {"draw_definitions_page_3", draw_definitions_page_3, 8, 10, 63, 17},
    {"draw_results_frame", draw_results_frame, 2, 10, 63, 23},
    {"draw_up_all_day_notice", draw_up_all_day_notice, 8, 17, 29, 3},
    {"draw_down_all_day_notice", draw_down_all_day_notice, 8, 17, 29, 3},
    {"draw_does_not_rise_notice", draw_does_not_rise_notice, 10, 17, 29, 1},
    {"draw_does_not_set_notice", draw_does_not_set_notice, 8, 18, 28, 1},
    {"draw_does_not_occur_notice", draw_does_not_occur_notice, 8, 58, 5, 3},
    {"draw_does_not_end_notice", draw_does_not_end_notice, 8, 58, 4, 3},
    {"draw_second_event_colon", draw_second_event_colon, 12, 25, 1, 1},
    {"draw_help_bar", draw_help_bar, 25, 1, 80, 1},
    {"draw_continue_bar", draw_continue_bar, 25, 1, 80, 1},
    {"draw_star_bar", draw_star_bar, 25, 1, 80, 1},
    {"draw_short_printout_mark", draw_short_printout_mark, 25, 13, 14, 1},
    {"draw_long_printout_mark", draw_long_printout_mark, 25, 13, 14, 1},
    {"draw_stars_over_printout_mark", draw_stars_over_printout_mark, 25, 13, 14, 1},
    {"draw_pause_mark", draw_pause_mark, 25, 29, 5, 1},
    {"draw_stars_over_pause_mark", draw_stars_over_pause_mark, 25, 29, 5, 1},
    {"draw_message_box", draw_message_box, 13, 22, 39, 7},
};
// clang-format on

TEST_F(ImagesTest, EveryImageDecodesToItsSizeAndCoversExactlyItsStoredPlace) {
  ASSERT_EQ(image_catalogue().size(), std::size(kCatalogue));
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i) {
    const CatalogueEntry& e = kCatalogue[i];
    const CatalogueImage& stored = image_catalogue()[i];
    EXPECT_EQ(stored.name, e.name);
    EXPECT_EQ(stored.draw, e.draw) << e.name;
    // The address is compared, not just the content: find_image has to return the catalogue's own
    // entry.
    ASSERT_EQ(find_image(e.name), &stored);

    ImageDecodeResult d = decode_image(stored.record);
    ASSERT_TRUE(d.ok) << e.name << ": " << d.error;
    EXPECT_EQ(d.image.row, e.row) << e.name;
    EXPECT_EQ(d.image.col, e.col) << e.name;
    EXPECT_EQ(d.image.width, e.width) << e.name;
    EXPECT_EQ(d.image.height, e.height) << e.name;
    EXPECT_EQ(d.image.characters.size(), static_cast<std::size_t>(e.width * e.height));
    // Stored the way every image is: no table, attributes by method 1.
    EXPECT_EQ(stored.record[4], 0) << e.name;

    // On a screen of NUL cells, the image leaves no cell of its rectangle
    // NUL (no image uses code 0) and touches nothing outside it.
    video_.clear(0, 0);
    e.draw(screen_, 0, 0);
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        const bool inside = r >= e.row && r < e.row + e.height && c >= e.col && c < e.col + e.width;
        EXPECT_EQ(video_.character(0, r, c) != 0, inside) << e.name << " at " << r << "," << c;
      }
    }
  }
  EXPECT_EQ(find_image("draw_nothing"), nullptr);
}

// --- the results frame and its overlays ---

struct Label {
  // A text and the one attribute that all its cells share. The text is UTF-8, so "°" stands for
  // one cell.
  int row, col;
  const char* text;
  std::uint8_t attr;
};

// clang-format off
const Label kResultsLabels[] = {
    {6, 18, "The Sun", kGrey},
    {8, 17, "Rises", kGrey},     {8, 25, ":", kYellow},     {8, 35, "Azi", kGrey},
    {8, 42, ".", kYellow},       {8, 44, "°", kYellow},     {8, 47, "Twilight", kGrey},
    {8, 59, ":", kYellow},
    {10, 18, "Sets", kGrey},     {10, 25, ":", kYellow},    {10, 35, "Azi", kGrey},
    {10, 42, ".", kYellow},      {10, 44, "°", kYellow},    {10, 47, "Twilight", kGrey},
    {10, 59, ":", kYellow},
    {12, 19, "RA", kGrey},       {12, 25, ":", kYellow},    {12, 37, "Hours of darkness", kGrey},
    {14, 18, "DEC", kGrey},      {14, 25, ".", kYellow},    {14, 38, "Equation of Time", kGrey},
    {14, 59, "m", kYellow},      {14, 63, "s", kYellow},
    {16, 18, "The Moon", kGrey},
    {18, 17, "Rises", kGrey},    {18, 25, ":", kYellow},    {18, 36, "Azi", kGrey},
    {18, 43, ".", kYellow},      {18, 45, "°", kYellow},    {18, 49, "Age:", kGrey},
    {18, 59, "Days", kGrey},
    {20, 18, "Sets", kGrey},     {20, 25, ":", kYellow},    {20, 36, "Azi", kGrey},
    {20, 43, ".", kYellow},      {20, 45, "°", kYellow},    {20, 49, "Colongitude", kGrey},
    {20, 64, "°", kYellow},
    {22, 19, "RA", kGrey},       {22, 25, ":", kYellow},    {22, 32, "DEC", kGrey},
    {22, 39, ".", kYellow},
};
// clang-format on

TEST_F(ImagesTest, ResultsFrameMatchesItsTableCellByCell) {
  // Builds the whole frame in layers: the double-line box with its top row, the sides in the rows
  // between, then the single lines in rows 6 and 16, which replace the side characters there by
  // junctions. Cells that no layer touches must be blank.
  Cells want;
  want.fill(2, 10, 1, 201, kGrey);
  want.fill(2, 11, 61, 205, kGrey);
  want.fill(2, 72, 1, 187, kGrey);
  for (int r = 3; r <= 23; ++r) {
    want.fill(r, 10, 1, 186, kGrey);
    want.fill(r, 72, 1, 186, kGrey);
  }
  for (int r : {6, 16}) {
    want.fill(r, 10, 1, 199, kGrey);
    want.fill(r, 11, 61, 196, kGrey);
    want.fill(r, 72, 1, 182, kGrey);
  }
  want.fill(24, 10, 1, 200, kGrey);
  want.fill(24, 11, 61, 205, kGrey);
  want.fill(24, 72, 1, 188, kGrey);
  // Last, because "The Sun" and "The Moon" are set into the lines of rows 6 and 16.
  for (const Label& l : kResultsLabels) want.put(l.row, l.col, l.text, l.attr);

  fresh(draw_results_frame);
  expect_cells(want, 2, 10, 24, 72);
}

struct Gap {
  int row, col, count;
};

// Each entry is row, first column and cell count: {8, 39, 3} and {8, 43, 1} are the two sides of
// the azimuth point in column 42.
TEST_F(ImagesTest, ResultsFrameLeavesEveryValueFieldBlank) {
  // The value fields of the results screen, less the separators the frame
  // itself carries inside them (the "." of an azimuth or a declination).
  // clang-format off
  const Gap gaps[] = {
      {3, 11, 61}, {4, 11, 61}, {5, 11, 61},                      // date line, J.D.
      {8, 23, 2},  {8, 26, 2},  {8, 29, 3},  {8, 39, 3},  {8, 43, 1},  // sunrise
      {8, 57, 2},  {8, 60, 2},  {8, 63, 3},                           // morning twilight
      {10, 23, 2}, {10, 26, 2}, {10, 29, 3}, {10, 39, 3}, {10, 43, 1},
      {10, 57, 2}, {10, 60, 2}, {10, 63, 3},
      {12, 23, 2}, {12, 26, 2}, {12, 57, 4},                          // Sun RA, darkness
      {14, 23, 2}, {14, 26, 3}, {14, 56, 3}, {14, 61, 2},             // Sun DEC, EoT
      {18, 23, 2}, {18, 26, 2}, {18, 29, 3}, {18, 40, 3}, {18, 44, 1}, {18, 54, 4},
      {19, 11, 61},                                                   // second moonrise
      {20, 23, 2}, {20, 26, 2}, {20, 29, 3}, {20, 40, 3}, {20, 44, 1}, {20, 61, 3},
      {21, 11, 61},                                                   // second moonset
      {22, 23, 2}, {22, 26, 2}, {22, 36, 3}, {22, 40, 2}, {22, 49, 15},  // Moon RA, DEC, phase
  };
  // clang-format on
  fresh(draw_results_frame);
  for (const Gap& g : gaps) expect_blank(g.row, g.col, g.count);
}

// Each notice is drawn at the place given in its case and then the whole screen is compared, so a
// cell outside the notice that changed would show. The blank cells around the words belong to the
// image and wipe what lay under them, but they stay grey.
TEST_F(ImagesTest, NoticesSayTheirWordsInYellowOnBlanks) {
  struct Notice {
    DrawFn image;
    int row, col;
    std::vector<std::string> lines;  // from (row, col), one per image row
    std::vector<Gap> yellow;         // the text cells
  };
  // clang-format off
  const Notice notices[] = {
      {draw_does_not_rise_notice, 8, 17, {" Does not rise               "}, {{8, 18, 13}}},
      {draw_does_not_rise_notice, 18, 17, {" Does not rise               "}, {{18, 18, 13}}},
      {draw_does_not_set_notice, 10, 18, {"Does not set                "}, {{10, 18, 12}}},
      {draw_does_not_set_notice, 20, 17, {"Does not set                "}, {{20, 17, 12}}},
      {draw_down_all_day_notice, 8, 17,
       {std::string(29, ' '), "       Down all day          ", std::string(29, ' ')},
       {{9, 24, 12}}},
      {draw_up_all_day_notice, 18, 17,
       {std::string(29, ' '), "       Up all day            ", std::string(29, ' ')},
       {{19, 24, 10}}},
      {draw_does_not_occur_notice, 8, 58, {"Does ", "not  ", "Occur"}, {{8, 58, 4}, {9, 58, 3}, {10, 58, 5}}},
      {draw_does_not_end_notice, 8, 58, {"Does", "not ", "End "}, {{8, 58, 4}, {9, 58, 3}, {10, 58, 3}}},
      {draw_second_event_colon, 19, 25, {":"}, {{19, 25, 1}}},
  };
  // clang-format on
  for (const Notice& n : notices) {
    Cells want;
    for (std::size_t i = 0; i < n.lines.size(); ++i) {
      want.put(n.row + static_cast<int>(i), n.col, n.lines[i], kGrey);
    }
    // Recolours the word cells alone. For "Down all day" at column 17 the seven leading blanks put
    // the first letter at column 24, and its 12 cells are 24 to 35.
    for (const Gap& y : n.yellow) {
      for (int c = y.col; c < y.col + y.count; ++c) want.attr[Cells::at(y.row, c)] = kYellow;
    }
    fresh(n.image, n.row, n.col);
    expect_cells(want, 1, 1, 25, 80);
  }
}

// Only the row is given, so the column comes from the record: 17, with the text one blank further
// at 18. The check of row 10 makes sure that the stored row was not drawn as well.
TEST_F(ImagesTest, DoesNotRiseMovedToRowTwentyKeepsItsStoredColumn) {
  fresh(draw_does_not_rise_notice, 20, 0);
  expect_text(20, 18, "Does not rise", kYellow);
  expect_blank(20, 17, 1);
  expect_blank(10, 17, 29);
}

TEST_F(ImagesTest, ColonRestoresTheSunsRightAscensionSeparator) {
  fresh(draw_results_frame);
  // Blanks the frame's separator, so the colon found afterwards can only come from the small
  // image, whose stored place is this very cell.
  video_.set_cell(0, 12, 25, ' ', kGrey);
  draw(draw_second_event_colon);
  expect_text(12, 25, ":", kYellow);
}

// --- row 25 ---

// The bottom row of the sky, read from left to right: so many blanks, then
// stars in a colour.
Cells bottom_row_pattern() {
  // One step along the row: skip the blanks, then place the stars. The first three pieces put
  // stars in columns 8, 11 and 12, and the last has no stars and only fills the row up to its end.
  struct Piece {
    int blanks;
    const char* stars;
    std::uint8_t attr;
  };
  // clang-format off
  const Piece pieces[] = {
      {7, "·", kWhite}, {2, "·", kGrey}, {0, ".", kWhite}, {1, "·", kGrey}, {0, ".", kWhite},
      {2, "·", kGrey},  {4, ".", kGrey}, {4, "·", kGreen}, {2, ":.", kGrey}, {3, "·", kGrey},
      {0, ".", kYellow}, {7, "·", kGrey}, {5, "·", kGrey}, {7, ".", kGrey}, {6, ".", kGrey},
      {7, ".", kGrey},  {6, "", kGrey},
  };
  // clang-format on
  Cells row;
  int col = 1;
  for (const Piece& p : pieces) {
    col += p.blanks;
    row.put(25, col, p.stars, p.attr);
    col += static_cast<int>(cp(p.stars).size());
  }
  // col is the next free column, so 63 blanks and 17 stars bring it to 1 + 80.
  EXPECT_EQ(col, 81) << "the pattern is exactly 80 cells";
  return row;
}

TEST_F(ImagesTest, BottomRowImagesKeepTheSkysStarPattern) {
  const Cells pattern = bottom_row_pattern();
  struct Bar {
    DrawFn image;
    std::vector<Label> texts;
  };
  // clang-format off
  const Bar bars[] = {
      {draw_star_bar, {}},
      {draw_star_field, {}},
      {draw_help_bar, {{25, 22, "F3 - Definitions", kGrey}, {25, 48, "F10 - Another", kGrey}}},
      {draw_continue_bar,
       {{25, 21, "<Esc> - End", kGrey}, {25, 36, "Any Other Key to Continue", kGrey}}},
      {draw_title_screen, {{25, 70, "Version 3.6", kCyan}}},
  };
  // clang-format on
  for (const Bar& b : bars) {
    // The text lies over the stars and hides those beneath it; the stars beside it must be in
    // their usual columns. "F3 - Definitions" covers columns 22 to 37.
    Cells want = pattern;
    for (const Label& t : b.texts) want.put(t.row, t.col, t.text, t.attr);
    fresh(b.image);
    // Only row 25 is compared, since draw_star_field and draw_title_screen fill the rows above as
    // well.
    expect_cells(want, 25, 1, 25, 80);
  }
}

// Sets a mark over the stars and takes it away again. The eraser is an image of the stars beneath
// the mark, so it has to agree with both images that can lie under it.
TEST_F(ImagesTest, MarksAndTheirEraserLeaveTheRowAsTheStarsAlone) {
  const Cells pattern = bottom_row_pattern();
  struct Mark {
    DrawFn mark;
    int col;
    // Both printout marks are 14 cells wide; the trailing blank of "Long Printout " makes it cover
    // all of "Short Printout" and fit the shared eraser.
    const char* text;
    DrawFn eraser;
  };
  // clang-format off
  const Mark marks[] = {
      {draw_pause_mark, 29, "Pause", draw_stars_over_pause_mark},
      {draw_short_printout_mark, 13, "Short Printout", draw_stars_over_printout_mark},
      {draw_long_printout_mark, 13, "Long Printout ", draw_stars_over_printout_mark},
  };
  // clang-format on
  for (const Mark& m : marks) {
    for (DrawFn under : {draw_star_bar, draw_star_field}) {
      fresh(under);
      draw(m.mark);
      expect_text(25, m.col, m.text, kGrey);
      draw(m.eraser);
      expect_cells(pattern, 25, 1, 25, 80);
    }
  }
}

// --- the frame and the date-entry screens ---

TEST_F(ImagesTest, EmptyFrameIsASingleLineBox) {
  // The hexadecimal values are the CP437 single-line box characters: DAh, BFh, C0h and D9h for the
  // corners, C4h and B3h for the sides. Each row between has 61 blanks from column 11 to 71.
  Cells want;
  want.fill(8, 10, 1, 0xDA, kGrey);
  want.fill(8, 11, 61, 0xC4, kGrey);
  want.fill(8, 72, 1, 0xBF, kGrey);
  for (int r = 9; r <= 23; ++r) {
    want.fill(r, 10, 1, 0xB3, kGrey);
    want.fill(r, 11, 61, ' ', kGrey);
    want.fill(r, 72, 1, 0xB3, kGrey);
  }
  want.fill(24, 10, 1, 0xC0, kGrey);
  want.fill(24, 11, 61, 0xC4, kGrey);
  want.fill(24, 72, 1, 0xD9, kGrey);
  fresh(draw_empty_frame);
  expect_cells(want, 8, 10, 24, 72);
}

// Each table line is 30 cells, so from column 27 it ends at column 56. The inner bars then stand
// at columns 37 and 47, with the month, day and year cells between them.
const char* const kTableTop = "┌─────────┬─────────┬────────┐";
const char* const kTableCells = "│         │         │        │";
const char* const kTableSeparator = "├─────────┼─────────┼────────┤";
const char* const kTableBottom = "└─────────┴─────────┴────────┘";
const char* const kKeyLine = "F1 - Help  F2 - Defaults  F3 - Definitions  F4-F5 - Printout";

TEST_F(ImagesTest, DateEntryFrameHasItsLabelsAndBlankEntryCells) {
  fresh(draw_single_date_entry);
  expect_text(8, 10, "┌", kGrey);
  expect_text(24, 72, "┘", kGrey);
  expect_text(9, 28, "Enter date:", kGrey);
  expect_text(10, 27, kTableTop, kWhite);
  expect_text(11, 27, kTableCells, kWhite);
  expect_text(12, 27, kTableSeparator, kWhite);
  expect_text(13, 27, "│  Month  │   Day   │  Year  │", kWhite);
  expect_text(14, 27, kTableBottom, kWhite);
  expect_text(15, 10, "├────DEFAULTS", kGrey);
  expect_text(15, 72, "┤", kGrey);
  expect_text(17, 14, "Latitude:", kGreen);
  expect_text(17, 33, "Time Zone:", kGreen);
  expect_text(19, 13, "Longitude:", kGreen);
  expect_text(19, 33, "Daylight time system", kGreen);
  expect_text(21, 10, "├", kGrey);
  expect_text(21, 72, "┤", kGrey);
  expect_text(22, 11, kKeyLine, kGrey);
  expect_text(23, 11, " F6 - Exit  F8 - Multiple(Pause)  F9 - Multiple  ", kGrey);
  expect_text(23, 60, "F10 - Enter", kWhite);
  // Where the fields and the DEFAULTS values are written.
  for (Gap g : {Gap{11, 31, 2}, Gap{11, 41, 2}, Gap{11, 50, 4}, Gap{17, 24, 8}, Gap{17, 44, 28},
                Gap{19, 23, 9}, Gap{19, 53, 19}}) {
    // The entry cells lie inside the table: month 31-32, day 41-42 and year 50-53. The two longest
    // gaps, for DEFAULTS values, reach column 71, next to the border.
    expect_blank(g.row, g.col, g.count);
  }
  // The repaint after the daylight-time text is green on black.
  for (int c = 11; c <= 71; ++c) EXPECT_EQ(attr(19, c), kGreen) << c;
}

TEST_F(ImagesTest, DateRangeFrameHasBeginAndEndRowsWithTheCenturyFilledIn) {
  fresh(draw_date_range_entry);
  expect_text(8, 10, "┌", kWhite);
  expect_text(16, 10, "│", kWhite);
  expect_text(24, 72, "┘", kWhite);
  expect_text(9, 28, "Enter date:", kGrey);
  expect_text(10, 27, kTableTop, kWhite);
  expect_text(11, 20, "Begin", kGrey);
  // The century stands in columns 50 and 51, which leaves 52 and 53 for the last two digits of the
  // year.
  expect_text(11, 27, "│         │         │  19    │", kWhite);
  expect_text(12, 27, kTableSeparator, kWhite);
  expect_text(13, 27, "│  Month  │   Day   │  Year  │", kWhite);
  expect_text(14, 27, kTableSeparator, kWhite);
  expect_text(15, 22, "End", kGrey);
  expect_text(15, 27, "│         │         │  19    │", kWhite);
  expect_text(16, 27, kTableBottom, kWhite);
  expect_text(17, 14, "Latitude:", kLightGreen);
  expect_text(17, 33, "Time Zone:", kLightGreen);
  expect_text(19, 13, "Longitude:", kLightGreen);
  expect_text(19, 33, "Daylight time system", kLightGreen);
  expect_text(21, 10, "├", kWhite);
  expect_text(22, 11, kKeyLine, kGrey);
  expect_text(23, 11, "F6 - Cancel  F8 Multiple(Pause) F9 - Single Date ", kGrey);
  expect_text(23, 60, "F10 - Enter", kWhite);
  expect_text(23, 71, " ", kGrey);
  for (int row : {11, 15}) {
    expect_blank(row, 31, 2);
    expect_blank(row, 41, 2);
    expect_blank(row, 52, 2);
  }
  for (int c = 11; c <= 71; ++c) {
    EXPECT_NE(video_.character(0, 15, c), cp("─")[0]) << "no DEFAULTS divider, col " << c;
  }
}

TEST_F(ImagesTest, RangeKeyLineReplacesTheWholeKeyLineOfTheRangeFrame) {
  fresh(draw_date_range_entry);
  // draw and not fresh: the range frame has to be underneath for leftovers to show.
  draw(draw_range_keys);
  // Every cell between the borders is the sub-menu's: nothing of the range
  // frame's own line is left beside it.
  expect_text(23, 10, "│", kWhite);
  // 47 + 11 + 3 cells are exactly the 61 between the borders. "F10 - Enter" moves from column 60
  // to 58, so without the three blanks at the end the old text's last two cells in columns 69 and
  // 70 would remain.
  expect_text(23, 11, "F6 - Cancel  F8 - Single Date  F9 - Multiple   ", kGrey);
  expect_text(23, 58, "F10 - Enter", kWhite);
  expect_text(23, 69, "   ", kGrey);
  expect_text(23, 72, "│", kWhite);
}

// --- setup ---

TEST_F(ImagesTest, SetupScreenHasTheWordTheListFrameAndTheBar) {
  fresh(draw_setup_screen);
  // Gathers each character used in the rectangle of the word. Comparing the set later shows that
  // the word is built from blanks and the full, lower-half and upper-half blocks alone, without
  // fixing its shape.
  std::set<std::uint8_t> letters;
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= 80; ++c) {
      EXPECT_EQ(attr(r, c), kLightCyan) << r << "," << c;
      const std::uint8_t ch = video_.character(0, r, c);
      // The list frame is rows 7-14 by columns 32-48 and the word is rows 2-6 by columns 27-55;
      // outside both, rows 1-24 must be blank.
      const bool in_frame = r >= 7 && r <= 14 && c >= 32 && c <= 48;
      const bool in_word = r >= 2 && r <= 6 && c >= 27 && c <= 55;
      if (!in_frame && !in_word) {
        EXPECT_EQ(ch, ' ') << r << "," << c;
      }
      if (in_word) letters.insert(ch);
    }
  }
  EXPECT_EQ(letters, (std::set<std::uint8_t>{' ', 0xDB, 0xDC, 0xDF})) << "block letters";
  expect_text(7, 32, "┌───────────────┐", kLightCyan);
  for (int r = 8; r <= 13; ++r) expect_text(r, 32, "│               │", kLightCyan);
  expect_text(14, 32, "└───────────────┘", kLightCyan);
  expect_text(25, 1, "   <Esc> - Exit Setup        F1 - Help         ", kBar);
  expect_text(25, 48, "<CR> - Select Highlighted Entry", kRedOnGrey);
  expect_text(25, 79, "  ", kBar);
}

TEST_F(ImagesTest, SetupPanelsHaveTheirLabelsAndBlankFieldCells) {
  struct Panel {
    DrawFn image;
    std::vector<Label> labels;
    std::vector<Gap> fields;
  };
  // clang-format off
  const Panel panels[] = {
      {draw_listed_zone_panel,
       {{16, 27, "Your latitude:", kLightCyan}, {16, 45, ":", kLightCyan},
        {18, 26, "Your longitude:", kLightCyan}, {18, 46, ":", kLightCyan},
        {20, 16, "Is Daylight Savings Time", kLightCyan},
        {21, 19, "Observed in your area: Y", kLightCyan}},
       {{16, 42, 3}, {16, 46, 2}, {18, 42, 4}, {18, 47, 2}}},
      {draw_international_zone_panel,
       {{18, 12, "Your latitude:", kLightCyan}, {18, 30, ":", kLightCyan},
        {18, 40, "Daylight Savings Time in effect:", kLightCyan},
        {21, 10, "Your longitude:", kLightCyan}, {21, 30, ":", kLightCyan},
        {21, 40, "Time Zone", kLightCyan},
        {23, 16, "Zone name:", kLightCyan}, {23, 61, "F2 - List of zones", kYellow}},
       // The fields, the saved offset after the Time Zone and the line under
       // the Zone name that says what it stands for.
       {{18, 27, 3}, {18, 31, 2}, {18, 73, 1}, {21, 26, 4}, {21, 31, 2}, {21, 51, 23},
        {23, 27, 33}, {24, 27, 52}}},
  };
  // clang-format on
  for (const Panel& p : panels) {
    fresh(p.image);
    for (const Label& l : p.labels) expect_text(l.row, l.col, l.text, l.attr);
    for (const Gap& g : p.fields) expect_blank(g.row, g.col, g.count);
    expect_text(25, 1, "   <Esc> - Exit Setup", kBar);
    expect_text(25, 38, "F1 - Help", kBar);
    expect_text(25, 67, "F10 - Enter", kRedOnGrey);
    expect_text(25, 78, "   ", kBar);
    // Neither panel has text in row 17, so this shows that the blank cells carry the panel's
    // colour as well.
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(attr(17, c), kLightCyan);
  }
}

// --- help and definitions pages ---

struct HelpPage {
  DrawFn image;
  const char* title;
  // The exact yellow runs of the page's body, one per unbroken run in a row. A phrase that goes
  // over two rows gives two entries, as with "... HAVE A NEGATIVE" and "(-) LONGITUDE".
  std::set<std::string> key_words;
};

// clang-format off
const HelpPage kHelpPages[] = {
    {draw_input_help_page_1, "HELP FOR THE INPUT SCREEN - 1", {}},
    {draw_input_help_page_2, "HELP FOR THE INPUT SCREEN - 2", {"AUTOMATICALLY ADJUSTS"}},
    {draw_input_help_page_3, "HELP FOR THE INPUT SCREEN - 3", {}},
    {draw_setup_help_page_1,
     "HELP FOR THE SETUP SCREEN - I",
     {"International", "DO NOT", "OMIT THE SIGN", "ALL",
      "LOCATIONS IN THE CONTINENTAL UNITED STATES HAVE A NEGATIVE", "(-) LONGITUDE",
      "FOR LOCATIONS INSIDE THE UNITED STATES"}},
    {draw_setup_help_page_2, "HELP FOR THE SETUP SCREEN - II", {"FOR LOCATIONS OUTSIDE THE UNITED STATES"}},
    {draw_setup_help_page_3, "HELP FOR THE SETUP SCREEN - III", {"NOTE"}},
    {draw_definitions_page_1, "D E F I N I T I O N S - 1", {"JULIAN DATE", "RA", "DEC", "AGE", "PHASE"}},
    {draw_definitions_page_2, "D E F I N I T I O N S - 2", {"ASTRONOMICAL TWILIGHT", "EQUATION OF TIME"}},
    {draw_definitions_page_3, "D E F I N I T I O N S - 3", {"COLONGITUDE"}},
};
// clang-format on

TEST_F(ImagesTest, HelpPagesShareOneLayout) {
  for (const HelpPage& page : kHelpPages) {
    SCOPED_TRACE(page.title);
    fresh(page.image);
    expect_text(8, 10, "┌", kBrightOnBlue);
    for (int c = 11; c <= 71; ++c) {
      EXPECT_EQ(text(8, c, 1), cp("─"));
      EXPECT_EQ(text(24, c, 1), cp("─"));
      EXPECT_EQ(attr(8, c), kBrightOnBlue);
      EXPECT_EQ(attr(24, c), kBrightOnBlue);
    }
    for (int r = 9; r <= 23; ++r) {
      expect_text(r, 10, "│", kBrightOnBlue);
      expect_text(r, 72, "│", kBrightOnBlue);
    }
    expect_text(8, 72, "┐", kBrightOnBlue);
    expect_text(24, 10, "└", kBrightOnBlue);
    expect_text(24, 72, "┘", kBrightOnBlue);

    // Title centred on row 9 between the sides.
    const std::string row9 = text(9, 11, 61);
    const std::size_t first = row9.find_first_not_of(' ');
    const std::size_t last = row9.find_last_not_of(' ');
    // Without this a blank title row would send npos into substr and the arithmetic below.
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(row9.substr(first, last - first + 1), page.title);
    // Blanks on each side in a row of 61 cells. A title of 29 cells starts at index 16 and ends at
    // 44, so both sides have 16. A title of 30 leaves 31 blanks, which split into 15 and 16; hence
    // the allowed difference of 1.
    const long left = static_cast<long>(first), right = static_cast<long>(60 - last);
    EXPECT_LE(std::abs(left - right), 1) << "left " << left << " right " << right;
    for (int c = 11; c <= 71; ++c) EXPECT_EQ(attr(9, c), kTextOnBlue);
    expect_blank(10, 11, 61);

    // The key bar.
    expect_text(23, 11, std::string(17, ' ') + "Press any key to continue." + std::string(18, ' '),
                kBar);
    expect_text(23, 28, "Press any key to continue.", kBar);

    // Body: white on blue, the key words, and only they, in yellow on blue.
    std::set<std::string> yellow_runs;
    // Guards against a page with an empty body, which would otherwise pass when its key_words is
    // empty too.
    bool any_text = false;
    for (int r = 11; r <= 22; ++r) {
      std::string run;
      // Goes one column past the body. Column 72 is treated as an ordinary blue cell without
      // reading it, which closes a yellow run that reaches column 71; run is new for each row, so
      // such a run would otherwise be lost.
      for (int c = 11; c <= 72; ++c) {
        const std::uint8_t a = c <= 71 ? attr(r, c) : kTextOnBlue;
        EXPECT_TRUE(a == kTextOnBlue || a == kYellowOnBlue) << r << "," << c;
        any_text = any_text || (c <= 71 && video_.character(0, r, c) != ' ');
        if (a == kYellowOnBlue) {
          // Yellow blanks join the run too, so "AUTOMATICALLY ADJUSTS" is collected as one entry
          // and not as two words.
          run += static_cast<char>(video_.character(0, r, c));
        } else if (!run.empty()) {
          yellow_runs.insert(run);
          run.clear();
        }
      }
    }
    EXPECT_TRUE(any_text);
    // Equality fails for a missing key word and for an extra one alike. The set keeps a repeated
    // run once.
    EXPECT_EQ(yellow_runs, page.key_words);
  }
}

// --- message box ---

TEST_F(ImagesTest, MessageBoxIsYellowOnBlueWithBlankMessageRows) {
  Cells want;
  // One row of the box: a side, 37 fill characters and the other side, 39 cells from column 22 to
  // 60.
  auto line = [&](int row, const char* left, const char* fill, const char* right) {
    std::string s = left;
    for (int i = 0; i < 37; ++i) s += fill;
    want.put(row, 22, s + right, kYellowOnBlue);
  };
  line(13, "╓", "─", "╖");
  for (int r : {14, 15, 16, 18}) line(r, "║", " ", "║");
  line(17, "╟", "─", "╢");
  line(19, "╙", "─", "╜");
  // After the row's own line, so that it replaces blanks: columns 29 to 53 turn bright while the
  // rest of row 18 stays yellow.
  want.put(18, 29, "Press any key to continue", kBrightOnBlue);
  fresh(draw_message_box);
  expect_cells(want, 1, 1, 25, 80);
}

// --- the sky, the title and the logo ---

TEST_F(ImagesTest, StarFieldHoldsItsCountOfStarsAndColours) {
  fresh(draw_star_field);
  std::map<std::uint8_t, int> chars, colours;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const std::uint8_t ch = video_.character(0, r, c);
      if (ch == ' ') {
        EXPECT_EQ(attr(r, c), kGrey) << "blank at " << r << "," << c;
        continue;
      }
      ++chars[ch];
      ++colours[attr(r, c)];
    }
  }
  // The two tables count the same 281 stars, once by character and once by colour.
  EXPECT_EQ(chars,
            (std::map<std::uint8_t, int>{{'.', 155}, {0xFA, 72}, {0xF9, 37}, {':', 10}, {'*', 7}}));
  EXPECT_EQ(
      colours,
      (std::map<std::uint8_t, int>{
          {kGrey, 191}, {kWhite, 55}, {kCyan, 15}, {kLightCyan, 14}, {kGreen, 3}, {kYellow, 3}}));
}

TEST_F(ImagesTest, TitleIsTheSkyWithTheBannerInThreeBands) {
  fresh(draw_star_field);
  // A copy, because the next fresh overwrites video_.
  const VideoMemory sky = video_;
  fresh(draw_title_screen);
  std::map<int, int> blocks_per_band;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const std::uint8_t ch = video_.character(0, r, c);
      const bool block = ch == 0xDB || ch == 0xDC || ch == 0xDF;
      if (block) {
        EXPECT_LE(c, 40) << "banner in the left half, row " << r;
        // Row 16 and the rows outside 5-22 belong to no band. A block there gets 0 as its wanted
        // colour and is counted under key 0, which must be absent after the loop.
        const std::uint8_t want = r >= 5 && r <= 10    ? kLightGreen
                                  : r >= 11 && r <= 15 ? kYellow
                                  : r >= 17 && r <= 22 ? kLightCyan
                                                       : 0;
        EXPECT_EQ(attr(r, c), want) << r << "," << c;
        ++blocks_per_band[want];
      } else if (!(r == 25 && c >= 70) && !(r >= 5 && r <= 22 && c <= 40)) {
        // Two areas are left out: the version text from column 70 of row 25, and rows 5-22 up to
        // column 40, where cells between the blocks may differ from the sky. Everywhere else a
        // cell that is no block must show the same star or blank in the same colour.
        EXPECT_EQ(ch, sky.character(0, r, c)) << "the same sky at " << r << "," << c;
        EXPECT_EQ(attr(r, c), sky.attribute(0, r, c)) << r << "," << c;
      }
    }
  }
  // Each band must have blocks at all; the loop alone would accept a title without a banner.
  EXPECT_GT(blocks_per_band[kLightGreen], 0);
  EXPECT_GT(blocks_per_band[kYellow], 0);
  EXPECT_GT(blocks_per_band[kLightCyan], 0);
  EXPECT_EQ(blocks_per_band.count(0), 0u);
  expect_text(25, 70, "Version 3.6", kCyan);
}

TEST_F(ImagesTest, LogoIsWhiteDoubleLineLetters) {
  // Converted to CP437 bytes, so that find can look up one screen byte at a time.
  const std::string allowed = cp("═║╔╗╚╝╦╩╠╣ ");
  fresh(draw_logo);
  int lines = 0;
  for (int r = 4; r <= 7; ++r) {
    for (int c = 29; c <= 49; ++c) {
      const char ch = static_cast<char>(video_.character(0, r, c));
      EXPECT_NE(allowed.find(ch), std::string::npos) << r << "," << c;
      EXPECT_EQ(attr(r, c), kWhite);
      lines += ch != ' ';
    }
  }
  // The image has 21 x 4 = 84 cells. Blanks are allowed characters, so without a least number of
  // line cells an empty logo would pass.
  EXPECT_GT(lines, 40);
}

TEST_F(ImagesTest, MonochromeTurnsBarsBlackOnGreyAndTheRestGreyOnBlack) {
  // Set once on the screen, this holds for the three images drawn after it; clearing video memory
  // does not undo it.
  screen_.use_mono_images();
  fresh(draw_setup_screen);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(attr(25, c), 0x70) << c;
  EXPECT_EQ(attr(2, 40), kWhite) << "light cyan keeps its intensity";
  fresh(draw_input_help_page_2);
  EXPECT_EQ(attr(8, 10), kWhite);
  // 17h becomes 07h: the blue background is dropped and the plain grey stays, while the border's
  // 1Fh gives 0Fh because of its intensity bit.
  EXPECT_EQ(attr(9, 30), kGrey);
  EXPECT_EQ(attr(23, 28), 0x70);
  fresh(draw_results_frame);
  EXPECT_EQ(attr(8, 25), kWhite) << "yellow stays bright";
  EXPECT_EQ(attr(8, 17), kGrey);
}

}  // namespace
}  // namespace varnel
