/*
 * Drives a text console over 80 by 25 video memory and checks the characters, colours and cursor
 * position it leaves. The fixture chains video memory, screen and console, so text printed through
 * the console is read back directly from the memory. In screen mode, which the fixture switches
 * on, text goes to page 0 and bells are counted until someone takes them. In line mode both go to
 * a temporary file and the video memory stays as it was. Rows and columns count from 1.
 */
#include "screen/text_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace varnel {
namespace {

// A console over fresh video memory; line-mode output is captured in a
// temporary file.
class TextConsoleTest : public ::testing::Test {
 protected:
  TextConsoleTest() : line_out_(std::tmpfile()), screen_(video_), console_(screen_, line_out_) {
    console_.set_screen_mode(true);
  }
  // The temporary file may not have been created, and closing a null stream is undefined.
  ~TextConsoleTest() override {
    if (line_out_ != nullptr) std::fclose(line_out_);
  }

  // Reads from the start of the file, so a call returns everything written so far, not just what
  // is new. The character is held in an int to keep EOF apart from a byte of FFh.
  std::string line_output() {
    std::fflush(line_out_);
    std::rewind(line_out_);
    std::string text;
    for (int c = std::fgetc(line_out_); c != EOF; c = std::fgetc(line_out_))
      text += static_cast<char>(c);
    return text;
  }
  std::string row_text(int row, int col, int count) const {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(video_.character(0, row, col + i));
    return text;
  }
  // Fills every row with its own letter so that scrolling can be seen.
  void letter_rows() {
    // Row 1 gets A, row 24 X and row 25 Y, so after a scroll by one line row 1 shows B and row 24
    // shows Y.
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) video_.set_cell(0, row, col, 'A' + row - 1, 0x07);
    }
  }

  // Members are built in this order, and each of the last two is given the one before it, so the
  // order must not change.
  std::FILE* line_out_;
  VideoMemory video_;
  Screen screen_;
  TextConsole console_;
};

TEST_F(TextConsoleTest, PrintWritesInTheCurrentColourAndWrapsAtColumn80) {
  // The attribute is background x 16 + foreground: 16 + 14 = 30 = 1Eh, as checked below.
  console_.color(14, 1);
  console_.locate(2, 79);
  console_.print("abc");
  EXPECT_EQ(row_text(2, 79, 2), "ab");
  EXPECT_EQ(video_.character(0, 3, 1), 'c');
  for (auto [row, col] : {std::pair{2, 79}, {2, 80}, {3, 1}}) {
    EXPECT_EQ(video_.attribute(0, row, col), 0x1E) << row << "," << col;
  }
  EXPECT_EQ(console_.row(), 3);
  EXPECT_EQ(console_.col(), 2);
  EXPECT_EQ(video_.character(0, 3, 2), ' ');  // nothing beyond the text
}

TEST_F(TextConsoleTest, BlinkingColourSetsBit7) {
  // Foreground 30 is 16 + 14, where the 16 asks for blinking. That becomes bit 7: 128 + 16 + 14 =
  // 158.
  console_.color(30, 1);
  EXPECT_EQ(console_.attribute(), 158);
}

// The character is written first and the scroll follows at once, without waiting for the next one.
// The x therefore ends up on row 24, and the cursor stands at the start of the blank row 25.
TEST_F(TextConsoleTest, WritingTheBottomRightCellScrollsTheScreenUp) {
  letter_rows();
  console_.color(7, 1);
  console_.locate(25, 80);
  console_.print("x");
  EXPECT_EQ(row_text(1, 1, 3), "BBB");
  EXPECT_EQ(row_text(24, 1, 3), "YYY");
  EXPECT_EQ(video_.character(0, 24, 80), 'x');
  EXPECT_EQ(row_text(25, 1, 80), std::string(80, ' '));
  EXPECT_EQ(video_.attribute(0, 25, 1), 0x17);  // the new line in the current colour
  EXPECT_EQ(console_.row(), 25);
  EXPECT_EQ(console_.col(), 1);
}

TEST_F(TextConsoleTest, NewlineGoesToColumnOneOfTheNextRowAndScrollsAtTheBottom) {
  letter_rows();
  console_.locate(10, 40);
  console_.newline();
  EXPECT_EQ(console_.row(), 11);
  EXPECT_EQ(console_.col(), 1);
  EXPECT_EQ(row_text(1, 1, 1), "A");  // no scroll in mid-screen

  console_.locate(25, 5);
  // The text covers columns 5 to 7 of the row of Ys, and only the newline after it scrolls.
  console_.println("end");
  EXPECT_EQ(row_text(24, 1, 7), "YYYYend");  // the old bottom row, one up
  EXPECT_EQ(row_text(23, 1, 1), "X");
  EXPECT_EQ(console_.row(), 25);
  EXPECT_EQ(console_.col(), 1);
}

TEST_F(TextConsoleTest, LongTextRunsOnOverSeveralRows) {
  console_.locate(24, 1);
  const std::string text(200, '#');
  console_.print(text);
  // 80 on row 24, 80 on row 25 (then a scroll), 40 on the new row 25.
  EXPECT_EQ(row_text(23, 1, 80), std::string(80, '#'));
  EXPECT_EQ(row_text(24, 1, 80), std::string(80, '#'));
  EXPECT_EQ(row_text(25, 1, 41), std::string(40, '#') + " ");
  EXPECT_EQ(console_.row(), 25);
  EXPECT_EQ(console_.col(), 41);
}

TEST_F(TextConsoleTest, TeletypeControlsActInScreenMode) {
  console_.locate(5, 10);
  // The carriage return keeps to row 5, and the backspace moves the cursor without erasing. The
  // bell takes up no cell and is only counted.
  console_.print("ab\rc\bd\a");
  EXPECT_EQ(row_text(5, 1, 1), "d");  // "c" at column 1, back over it, then "d"
  EXPECT_EQ(row_text(5, 10, 2), "ab");
  EXPECT_EQ(console_.take_bells(), 1);
  EXPECT_EQ(line_output(), "");
}

TEST_F(TextConsoleTest, BellsArePendingForThePresenterInScreenMode) {
  console_.bell();
  console_.bell();
  // Taking the bells also resets the count, so one bell is not sounded twice.
  EXPECT_EQ(console_.take_bells(), 2);
  EXPECT_EQ(console_.take_bells(), 0);
  EXPECT_EQ(line_output(), "");
}

TEST_F(TextConsoleTest, LineModeWritesLinesAndLeavesTheScreenAlone) {
  console_.set_screen_mode(false);
  // Read after the mode switch, so that only the output calls below are held to leave the memory
  // alone.
  const auto generation = video_.generation();
  console_.println("error 1 in showtimsunrise");
  console_.print("Printer error.");
  console_.newline();
  console_.bell();
  EXPECT_EQ(line_output(), "error 1 in showtimsunrise\nPrinter error.\n\a");
  EXPECT_EQ(video_.generation(), generation);
  EXPECT_EQ(console_.take_bells(), 0);
}

TEST_F(TextConsoleTest, ClsClearsPageZeroInTheCurrentColourAndHomesTheCursor) {
  letter_rows();
  video_.set_cell(1, 1, 1, 'P', 0x07);
  console_.color(15, 1);
  console_.locate(12, 34);
  console_.cls();
  for (auto [row, col] : {std::pair{1, 1}, {13, 40}, {25, 80}}) {
    EXPECT_EQ(video_.character(0, row, col), ' ');
    EXPECT_EQ(video_.attribute(0, row, col), 0x1F);
  }
  EXPECT_EQ(video_.character(1, 1, 1), 'P');  // other pages untouched
  EXPECT_EQ(console_.row(), 1);
  EXPECT_EQ(console_.col(), 1);
}

TEST_F(TextConsoleTest, LocateClampsToTheScreen) {
  console_.locate(0, -3);
  EXPECT_EQ(console_.row(), 1);
  EXPECT_EQ(console_.col(), 1);
  // Each coordinate is clamped by itself: 99 becomes 25 and 200 becomes 80.
  console_.locate(99, 200);
  EXPECT_EQ(console_.row(), 25);
  EXPECT_EQ(console_.col(), 80);
  console_.print("z");  // the last cell: written, then the screen scrolls
  EXPECT_EQ(video_.character(0, 24, 80), 'z');
}

// The start line alone does not decide, as 7 begins an insert shape and 6 a normal one. The height
// does: the normal shapes here cover 2 or 3 lines, the insert shapes 4 or more, as 4 to 7 does.
TEST_F(TextConsoleTest, CursorShapeTellsInsertFromNormal) {
  struct Shape {
    int start, end;
    bool insert;
  };
  // The colour and monochrome schemes' normal and insert shapes.
  for (const Shape& s : {Shape{6, 7, false}, Shape{4, 7, true}, Shape{12, 13, false},
                         Shape{5, 13, true}, Shape{11, 13, false}, Shape{7, 13, true}}) {
    console_.set_cursor_shape(s.start, s.end);
    EXPECT_EQ(console_.insert_shape(), s.insert) << s.start << "-" << s.end;
  }
}

}  // namespace
}  // namespace varnel
