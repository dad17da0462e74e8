/*
 * Checks what the screen layer puts into text-mode video memory: text, attributes, boxes, clears,
 * rectangle saves and restores, and the dissolve. Most tests call a Screen and then read the
 * VideoMemory it was built on, so a result is judged by the cells themselves. Rows and columns
 * count from 1, pages from 0. Many cases depend on untouched cells still holding a blank with
 * attribute 0x07, or dots where a test clears to them first. Extreme coordinates recur because
 * drawing has to clip without overflowing int.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace varnel {
namespace {

// Copies the whole buffer, so comparing two snapshots also catches a stray write on another page
// or outside the area a test looks at.
std::vector<std::uint8_t> snapshot(const VideoMemory& video) {
  return {video.data(), video.data() + VideoMemory::kSize};
}

// The characters of one row of page 0 from col1 to col2, as bytes.
std::string row_chars(const VideoMemory& video, int row, int col1, int col2, int page = 0) {
  std::string s;
  // The cast keeps bytes above 0x7F, such as the box characters, comparable with the \x escapes in
  // the expected strings. A col2 below col1 gives an empty string.
  for (int c = col1; c <= col2; ++c) s += static_cast<char>(video.character(page, row, c));
  return s;
}

// The framework builds a new fixture for each test, so no drawing carries over from one test to
// the next.
class ScreenTest : public ::testing::Test {
 protected:
  VideoMemory video;
  // Must stay declared after video: members are initialised in declaration order, and the screen
  // is bound to that memory.
  Screen screen{video};
};

TEST_F(ScreenTest, FastwriteWritesCellsAndRunsOnIntoTheNextRow) {
  // From column 78 only three cells remain in row 3, so "Hel" fills 78 to 80 and "lo" continues in
  // columns 1 and 2 of row 4. The cell after the text must keep its old contents.
  screen.write_text("Hello", 0, 3, 78, 0x1E);
  EXPECT_EQ(row_chars(video, 3, 78, 80), "Hel");
  EXPECT_EQ(row_chars(video, 4, 1, 2), "lo");
  EXPECT_EQ(video.attribute(0, 4, 2), 0x1E);
  EXPECT_EQ(video.character(0, 4, 3), ' ');
  EXPECT_EQ(video.attribute(0, 4, 3), 0x07);

  screen.write_text("P1", 1, 1, 1, 0x70);
  EXPECT_EQ(row_chars(video, 1, 1, 2, 1), "P1");
  EXPECT_EQ(video.character(0, 1, 1), ' ');
}

TEST_F(ScreenTest, WritesThatCannotLandOnAPageChangeNothing) {
  const auto before = snapshot(video);
  const std::string long_text(100000, 'X');
  screen.write_text("page four", 4, 1, 1, 0x1F);
  // Row 30 starts 29 * 80 = 2320 cells after its page's start, beyond the 2000 cells of 25 rows,
  // so the negative page number itself has to stop this write.
  screen.write_text("minus one", -1, 30, 1, 0x1F);
  screen.write_text("", 0, 1, 1, 0x1F);
  // With both coordinates at INT_MIN, even 100000 characters end far before page 0, and the offset
  // does not fit in an int.
  screen.write_text(long_text, 0, INT_MIN, INT_MIN, 0x1F);
  screen.paint_attributes(4, 1, 1, 0x1F, 10);
  screen.paint_attributes(0, 1, 1, 0x1F, 0);
  screen.paint_attributes(0, 1, 1, 0x1F, -5);
  screen.draw_box(0x1F, 1, 0x1F, 4, 1, 1, 10, 10);
  // Here the right column is left of the left one, and in the next call the bottom row is above
  // the top one. Both count as empty rectangles, whereas draw_box accepts reversed corners.
  screen.clear_rectangle(5, 10, 6, 9, 'x', 0x1F);
  screen.clear_rectangle(6, 10, 5, 12, 'x', 0x1F);
  EXPECT_EQ(snapshot(video), before);
}

TEST_F(ScreenTest, HugeCountsAndFarCoordinatesStopAtTheEndOfVideoMemory) {
  const std::string long_text(100000, 'X');
  // The text starts on the last cell of the last page, so just one of its characters fits.
  screen.write_text(long_text, 3, 25, 80, 0x1F);
  EXPECT_EQ(video.character(3, 25, 80), 'X');
  // Two cells are left from column 79. Adding this count to the start offset in int would
  // overflow.
  screen.paint_attributes(3, 25, 79, 0x4E, INT_MAX);
  EXPECT_EQ(video.attribute(3, 25, 79), 0x4E);
  EXPECT_EQ(video.attribute(3, 25, 80), 0x4E);
  EXPECT_EQ(video.attribute(3, 25, 78), 0x07);
  // A negative start that runs into page 0 writes the part that lands there.
  screen.write_text(long_text.substr(0, 86), 0, 0, -3, 0x21);
  // Row 0, column -3 lies 80 + 4 = 84 cells before the first cell, so of the 86 characters the
  // last two land in columns 1 and 2.
  EXPECT_EQ(row_chars(video, 1, 1, 3), "XX ");
  EXPECT_EQ(video.attribute(0, 1, 2), 0x21);
  // Boxes and clears of absurd size neither hang nor leave the buffer.
  screen.draw_box(0x10, 2, 0x1F, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  screen.draw_box(0x10, 2, 0x1F, 0, -40000, 5, 40000, 100000);
  screen.draw_box(0x10, 2, 0x1F, 0, 1, -8000, 1, 100);
  // The last box is a single line on row 1 whose corners lie off the screen, so column 1 gets the
  // horizontal character of style 2.
  EXPECT_EQ(video.character(0, 1, 1), 0xCD);
  const auto before = snapshot(video);
  screen.clear_rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX, '*', 0x2A);
  EXPECT_EQ(snapshot(video), before);
  // Only the rows are extreme here. Rows past 25 run on into the later pages, which is why the
  // last cell of page 3 is filled too.
  screen.clear_rectangle(INT_MIN, 1, INT_MAX, 80, '*', 0x2A);
  EXPECT_EQ(video.character(0, 1, 1), '*');
  EXPECT_EQ(video.character(3, 25, 80), '*');
}

TEST_F(ScreenTest, PaintattrKeepsTheCharacters) {
  screen.write_text("abcdef", 0, 10, 5, 0x07);
  screen.paint_attributes(0, 10, 6, 0x74, 3);
  EXPECT_EQ(row_chars(video, 10, 5, 10), "abcdef");
  // Columns 5 to 9: the three painted cells with an unpainted neighbour on each side.
  const std::uint8_t expected[] = {0x07, 0x74, 0x74, 0x74, 0x07};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(video.attribute(0, 10, 5 + i), expected[i]) << i;
}

// One frame drawn on a screen of dots, read back as text rows (col 1..12, rows 1..6).
std::vector<std::string> frame_picture(int style, std::uint8_t fill_attr, int row1, int col1,
                                       int row2, int col2) {
  VideoMemory video;
  // Dots make the picture show which cells a box blanked and which it left alone.
  video.clear('.', 0x07);
  Screen screen(video);
  screen.draw_box(fill_attr, style, 0x1E, 0, row1, col1, row2, col2);
  std::vector<std::string> rows;
  for (int r = 1; r <= 6; ++r) rows.push_back(row_chars(video, r, 1, 12));
  return rows;
}

// The fill attribute is never zero here, so interiors come out as spaces. A one-line box uses only
// the top corners and a one-column box only the left ones. Style 0x12A draws with its low byte,
// 0x2A, which is '*'.
TEST(ScreenDrawbox, FramesOfEveryShape) {
  struct Case {
    const char* what;
    int style, row1, col1, row2, col2;
    // A \x escape takes in every hex digit that follows it, so the character after one must not be
    // 0-9 or A-F; dots and spaces end it properly.
    std::vector<std::string> rows;
  };
  // clang-format off
  const Case cases[] = {
      {"style 1 box", 1, 2, 2, 5, 6,
       {"............", ".\xDA\xC4\xC4\xC4\xBF......", ".\xB3   \xB3......",
        ".\xB3   \xB3......", ".\xC0\xC4\xC4\xC4\xD9......", "............"}},
      {"style 2 reversed corners", 2, 5, 6, 2, 2,
       {"............", ".\xC9\xCD\xCD\xCD\xBB......", ".\xBA   \xBA......",
        ".\xBA   \xBA......", ".\xC8\xCD\xCD\xCD\xBC......", "............"}},
      {"style 3 one line", 3, 3, 1, 3, 4,
       {"............", "............", "\xD5\xCD\xCD\xB8........", "............",
        "............", "............"}},
      {"style 4 two lines, no sides", 4, 2, 1, 3, 4,
       {"............", "\xD6\xC4\xC4\xB7........", "\xD3\xC4\xC4\xBD........", "............",
        "............", "............"}},
      {"one column", 1, 1, 3, 4, 3,
       {"..\xDA.........", "..\xB3.........", "..\xB3.........", "..\xC0.........",
        "............", "............"}},
      {"style 32 blanks the whole frame", 32, 1, 1, 3, 3,
       {"   .........", "   .........", "   .........", "............", "............",
        "............"}},
      {"other style: its low byte everywhere", 0x12A, 1, 1, 3, 3,
       {"***.........", "* *.........", "***.........", "............", "............",
        "............"}},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(frame_picture(c.style, 0x17, c.row1, c.col1, c.row2, c.col2), c.rows) << c.what;
}

TEST(ScreenDrawbox, FillAttributeZeroLeavesTheInteriorAndFrameTakesItsAttribute) {
  VideoMemory video;
  video.clear('.', 0x07);
  Screen screen(video);
  screen.draw_box(0, 1, 0x1E, 0, 2, 2, 4, 5);
  EXPECT_EQ(row_chars(video, 3, 2, 5), "\xB3..\xB3");
  EXPECT_EQ(video.attribute(0, 3, 3), 0x07);
  EXPECT_EQ(video.attribute(0, 3, 2), 0x1E);
  EXPECT_EQ(video.attribute(0, 2, 3), 0x1E);
  // The same box with a non-zero fill attribute now blanks the interior as well as colouring it.
  screen.draw_box(0x17, 1, 0x1E, 0, 2, 2, 4, 5);
  EXPECT_EQ(video.attribute(0, 3, 3), 0x17);
  EXPECT_EQ(video.character(0, 3, 3), ' ');
}

TEST(ScreenColrat, ComposesAttributes) {
  struct Case {
    int fg, bg;
    std::uint8_t attr;
  };
  // The background is worth 16 each, and a foreground of 16 or more sets bit 7 instead of spilling
  // into the background: 30 on 1 is 14 + 16 + 128 = 158.
  const Case cases[] = {{14, 1, 30},  {30, 1, 158}, {7, 0, 7},  {15, 7, 127},
                        {16, 0, 128}, {31, 7, 255}, {1, 7, 113}};
  for (const auto& c : cases)
    EXPECT_EQ(colour_attribute(c.fg, c.bg), c.attr) << c.fg << "," << c.bg;
  // Out of range colour numbers give some byte, without overflow.
  (void)colour_attribute(INT_MAX, INT_MAX);
  (void)colour_attribute(INT_MIN, INT_MIN);
}

TEST_F(ScreenTest, ClearFillsTheRectangleOnPageZero) {
  screen.clear_rectangle(2, 3, 3, 5, 0xB1, 0x19);
  // Both corners are inclusive; reading one column further on each side shows that the neighbours
  // stay blank.
  EXPECT_EQ(row_chars(video, 2, 2, 6), " \xB1\xB1\xB1 ");
  EXPECT_EQ(row_chars(video, 3, 2, 6), " \xB1\xB1\xB1 ");
  EXPECT_EQ(row_chars(video, 4, 2, 6), "     ");
  EXPECT_EQ(video.attribute(0, 3, 5), 0x19);
  EXPECT_EQ(video.attribute(0, 3, 6), 0x07);
}

TEST_F(ScreenTest, SaveAndRestoreRoundTripARectangle) {
  screen.write_text("ABC", 0, 13, 22, 0x74);
  screen.write_text("DEF", 0, 14, 22, 0x1F);
  std::vector<std::uint16_t> saved;
  screen.save_rectangle(80, 13, 22, 14, 24, saved);
  // Two rows of three cells. A fatal check, since the lines below index into the vector.
  ASSERT_EQ(saved.size(), 6u);
  // Each word holds the character in its low byte and the attribute in its high byte, so this one
  // is 0x7441.
  EXPECT_EQ(saved[0], 'A' | 0x74 << 8);
  EXPECT_EQ(saved[5], 'F' | 0x1F << 8);

  // Wipes page 0 so that the text found afterwards can only come from the restore.
  screen.clear_rectangle(1, 1, 25, 80, ' ', 0x07);
  screen.restore_rectangle(80, 13, 22, 14, 24, saved);
  EXPECT_EQ(row_chars(video, 13, 22, 24), "ABC");
  EXPECT_EQ(row_chars(video, 14, 22, 24), "DEF");
  EXPECT_EQ(video.attribute(0, 14, 24), 0x1F);
  EXPECT_EQ(video.character(0, 13, 21), ' ');

  // A buffer that is already large enough keeps its size.
  std::vector<std::uint16_t> big(2000, 0);
  screen.save_rectangle(80, 13, 22, 14, 24, big);
  EXPECT_EQ(big.size(), 2000u);
  // Rows are packed without gaps: with three words to a row, index 3 is the first cell of row 14.
  EXPECT_EQ(big[3], 'D' | 0x1F << 8);
}

TEST_F(ScreenTest, BadRectanglesCopyNothing) {
  std::vector<std::uint16_t> buffer;
  screen.save_rectangle(80, 14, 22, 13, 24, buffer);
  screen.save_rectangle(80, 13, 24, 13, 22, buffer);
  // An area this large must be refused before the buffer is sized for it.
  screen.save_rectangle(80, INT_MIN, INT_MIN, INT_MAX, INT_MAX, buffer);
  EXPECT_TRUE(buffer.empty());
  const auto before = snapshot(video);
  screen.restore_rectangle(80, INT_MIN, INT_MIN, INT_MAX, INT_MAX,
                           std::vector<std::uint16_t>(4, 0x4141));
  screen.restore_rectangle(80, 14, 22, 13, 24, std::vector<std::uint16_t>(4, 0x4141));
  EXPECT_EQ(snapshot(video), before);
  // A short buffer restores only the words it holds; far-off areas read as 0.
  screen.restore_rectangle(80, 1, 1, 2, 80, std::vector<std::uint16_t>(3, 0x1F41));
  EXPECT_EQ(row_chars(video, 1, 1, 4), "AAA ");
  screen.save_rectangle(80, -5, -5, -4, -4, buffer);
  EXPECT_EQ(buffer, std::vector<std::uint16_t>(4, 0));
}

TEST(ScreenDissolve, OrderIsAPermutationOfEveryCell) {
  const auto order = dissolve_order();
  // Pins the start of the sequence, not just its contents. At two bytes a cell, 3098 is cell 1549,
  // which is row 20, column 30.
  const std::uint16_t start[] = {3098, 56, 3042, 3846, 3484, 224, 2098, 1874, 1192, 2490};
  EXPECT_TRUE(std::equal(std::begin(start), std::end(start), order.begin()));
  std::set<std::uint16_t> cells(order.begin(), order.end());
  // Together with the checks below this leaves no gap: 2000 distinct even offsets from 0 to 3998
  // are all the cells of a page.
  EXPECT_EQ(cells.size(), 2000u);
  EXPECT_EQ(*cells.begin(), 0);
  EXPECT_EQ(*cells.rbegin(), 3998);
  EXPECT_TRUE(std::all_of(order.begin(), order.end(), [](std::uint16_t o) { return o % 2 == 0; }));
}

TEST_F(ScreenTest, DissolveCopiesTheBufferAndSkipsZeroWords) {
  screen.write_text("screen", 0, 1, 1, 0x07);
  const auto before = snapshot(video);
  VideoMemory zeros;
  zeros.clear(0, 0);
  int paces = 0;
  screen.dissolve(zeros, 1000, [&](int n) {
    EXPECT_EQ(n, 1000);
    ++paces;
  });
  EXPECT_EQ(snapshot(video), before);
  // One call fewer than the 2000 cells, and skipped cells are paced as well, since every word here
  // is zero.
  EXPECT_EQ(paces, 1999);

  VideoMemory picture;
  // Characters run from 'A' to 'Z', so no word is zero by accident, and the largest attribute, 25
  // * 3 + 80 = 155, fits in a byte.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      picture.set_cell(0, r, c, static_cast<std::uint8_t>('A' + (r + c) % 26),
                       static_cast<std::uint8_t>(r * 3 + c));
  picture.set_cell(0, 1, 1, 0, 0);       // a hole: keeps the screen's cell
  picture.set_cell(1, 1, 1, 'Z', 0x4F);  // page 1 of the buffer is not used
  screen.dissolve(picture, 0);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      // The hole is zero in the picture while the screen keeps its 's', so this cell is checked on
      // its own below.
      if (r == 1 && c == 1) continue;
      ASSERT_EQ(video.character(0, r, c), picture.character(0, r, c)) << r << "," << c;
      ASSERT_EQ(video.attribute(0, r, c), picture.attribute(0, r, c)) << r << "," << c;
    }
  EXPECT_EQ(video.character(0, 1, 1), 's');
  EXPECT_EQ(video.character(1, 1, 1), ' ');
}

TEST(ScreenAdapter, ColourAndMonochromeStates) {
  VideoMemory video;
  Screen colour(video);
  SysInfo info = colour.system_info();
  EXPECT_EQ(info.delay_count, 1000);
  const CursorShapes c = colour.initial_cursor_shapes();
  EXPECT_EQ(
      (std::vector<int>{c.colour, c.normal_start, c.normal_end, c.insert_start, c.insert_end}),
      (std::vector<int>{true, 6, 7, 4, 7}));

  Screen mono(video, true);
  EXPECT_EQ(mono.system_info().delay_count, 1000);
  const CursorShapes m = mono.initial_cursor_shapes();
  EXPECT_EQ(
      (std::vector<int>{m.colour, m.normal_start, m.normal_end, m.insert_start, m.insert_end}),
      (std::vector<int>{false, 11, 13, 7, 13}));
  // Mono images are a separate switch, still off on a monochrome screen until asked for.
  EXPECT_FALSE(mono.mono_images());
  mono.use_mono_images();
  EXPECT_TRUE(mono.mono_images());
}

TEST(ScreenAdapter, ImagesegPointsImageDrawingAtABuffer) {
  VideoMemory video;
  VideoMemory offscreen;
  Screen screen(video);
  EXPECT_EQ(&screen.image_target(), &video);
  screen.set_image_target(&offscreen);
  // The address itself is kept, not a copy, so the buffer has to outlive its use as target.
  // Passing nullptr returns to the screen's own memory.
  EXPECT_EQ(&screen.image_target(), &offscreen);
  screen.set_image_target(nullptr);
  EXPECT_EQ(&screen.image_target(), &video);
}

TEST_F(ScreenTest, ReadcellReadsPageZero) {
  screen.write_text("\xDB", 0, 25, 80, 0x9C);
  screen.write_text("q", 1, 1, 1, 0x1F);
  const Cell last = screen.read_cell(25, 80);
  EXPECT_EQ(last.character, 0xDB);
  EXPECT_EQ(last.attribute, 0x9C);
  const Cell first = screen.read_cell(1, 1);
  EXPECT_EQ(first.character, ' ');
  EXPECT_EQ(first.attribute, 0x07);
  // A position off the screen reads as character 0 with attribute 0, which differs from a blank
  // cell's ' ' and 0x07.
  const Cell outside = screen.read_cell(INT_MIN, INT_MIN);
  EXPECT_EQ(outside.character, 0);
  EXPECT_EQ(outside.attribute, 0);
}

}  // namespace
}  // namespace varnel
