/*
 * Pins how a printer status becomes a message, a column and a colour, and how handle_printer_error
 * presents it. Normally it draws a box, waits for one key and restores the screen; with
 * printer_only set it writes a line to the console stream and asks for the program to end. Since
 * the box is gone when the call returns, SnapshotKeys copies the video memory during the wait and
 * the tests examine that copy. A patterned background makes an incomplete restore show.
 */
#include "present/printerror.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "tests/support/testing.h"

namespace varnel {
namespace {

struct MessageCase {
  std::uint16_t status;
  const char* message;
  // Centring on 80 columns gives 40 minus half the length, rounded down: 15 letters start at 40 -
  // 7 = 33, and 28 letters at 40 - 14 = 26.
  int column;  // where it starts on row 15
};

// The table's single bits, then mixed statuses where the later bit wins.
const MessageCase kMessageCases[] = {
    {0x80, "Printer is busy", 33},
    {0x40, "Printer does not acknowledge", 26},
    {0x20, "Out of paper", 34},
    {0x10, "Printer does not acknowledge", 26},
    {0x08, "I/O error", 36},
    {0x01, "Time out", 36},
    {0x70, "Printer does not acknowledge", 26},  // 10h is tested after 20h
    {0xA0, "Out of paper", 34},
    {0x29, "Time out", 36},
    {0x28, "I/O error", 36},
    {0xFF, "Time out", 36},
};

TEST(PrinterErrorMessage, LastSetBitOfTheTableDecides) {
  for (const MessageCase& c : kMessageCases) {
    EXPECT_EQ(printer_error_message(c.status), c.message) << std::hex << c.status;
    EXPECT_EQ(printer_error_column(c.message), c.column) << c.message;
  }
  // Bits 02h and 04h have no message of their own, so alone or together they give an empty text,
  // just as a zero status does.
  for (std::uint16_t none : {0x00, 0x02, 0x04, 0x06}) {
    EXPECT_EQ(printer_error_message(none), "") << none;
  }
}

TEST(PrinterErrorMessage, ColourFollowsTheVideoSegment) {
  EXPECT_EQ(printer_error_colour(true), 0x1E);
  EXPECT_EQ(printer_error_colour(false), 0x0F);
}

// Answers every key wait with one key, keeping a copy of the screen as it
// was while the wait went on (that is, with the box up).
class SnapshotKeys : public KeySource {
 public:
  explicit SnapshotKeys(const VideoMemory& video) : video_(video) {}
  // Nothing is typed ahead: a poll finds no key, a wait gets "x".
  std::string read_key(int timeout_ms) override {
    if (timeout_ms == 0) return "";
    ++reads;
    // The copy has to be taken inside the wait, because the box is removed before the caller
    // regains control. If seen is still empty afterwards, no wait took place.
    seen = video_;
    return "x";
  }
  int reads = 0;
  std::optional<VideoMemory> seen;

 private:
  const VideoMemory& video_;
};

// A screen with something in every cell: results frame and values alike.
void fill_with_pattern(VideoMemory& video) {
  for (int page = 0; page < VideoMemory::kPages; ++page) {
    for (int row = 1; row <= VideoMemory::kRows; ++row) {
      for (int col = 1; col <= VideoMemory::kColumns; ++col) {
        // Characters run from '!' to 'z' and are never a space, so a blank inside the box can't be
        // mistaken for background. Row 15, column 23 of page 0 gives 128 % 90 = 38, the letter
        // 'G'.
        video.set_cell(page, row, col, static_cast<std::uint8_t>('!' + (row * 7 + col + page) % 90),
                       static_cast<std::uint8_t>((row * 13 + col * 3 + page) & 0x7F));
      }
    }
  }
}

std::string row_text(const VideoMemory& video, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c) text += static_cast<char>(video.character(0, row, c));
  return text;
}

class PrinterErrorBoxTest : public ::testing::Test {
 protected:
  // video is declared ahead of screen and keys because both are built on it. The pattern must be
  // written before the reference copy is taken.
  PrinterErrorBoxTest() : screen(video), keys(video), keyboard(keys, clock, sound) {
    fill_with_pattern(video);
    std::memcpy(before, video.data(), VideoMemory::kSize);
  }
  bool screen_as_before() const {
    return std::memcmp(before, static_cast<const VideoMemory&>(video).data(), VideoMemory::kSize) ==
           0;
  }

  VideoMemory video;
  Screen screen;
  SnapshotKeys keys;
  FakeClock clock;
  RecordingSound sound;
  Keyboard keyboard;
  OutputState output;
  std::uint8_t before[VideoMemory::kSize];
};

TEST_F(PrinterErrorBoxTest, ShowsTheMessageCentredOnRow15AndPutsTheScreenBack) {
  for (const MessageCase& c : kMessageCases) {
    SCOPED_TRACE(c.message);
    TextConsole console(screen, nullptr);
    console.set_screen_mode(true);
    // All rounds of the loop share one fixture, so the snapshot and the count start afresh; a
    // stale snapshot would hide a box that never appeared.
    keys.seen.reset();
    keys.reads = 0;

    EXPECT_EQ(handle_printer_error(c.status, output, screen, keyboard, console),
              PrinterErrorAction::kGoOn);

    ASSERT_TRUE(keys.seen.has_value());
    const VideoMemory& shown = *keys.seen;
    const int length = static_cast<int>(std::strlen(c.message));
    EXPECT_EQ(row_text(shown, 15, c.column, length), c.message);
    for (int col = c.column; col < c.column + length; ++col) {
      EXPECT_EQ(shown.attribute(0, 15, col), 0x1E) << col;
    }
    // The rest of the message row inside the box is blank.
    EXPECT_EQ(row_text(shown, 15, 23, c.column - 23), std::string(c.column - 23, ' '));
    // Inside the box the row spans columns 23 to 59. "Printer is busy" fills 33 to 47, leaving 10
    // blanks on its left and 12 on its right.
    EXPECT_EQ(row_text(shown, 15, c.column + length, 60 - c.column - length),
              std::string(60 - c.column - length, ' '));
    EXPECT_EQ(row_text(shown, 18, 29, 25), "Press any key to continue");

    EXPECT_EQ(keys.reads, 1);  // one key, waited for without a limit
    EXPECT_EQ(console.take_bells(), 1);
    EXPECT_TRUE(screen_as_before());
  }
}

TEST_F(PrinterErrorBoxTest, NoKnownBitStillShowsTheBoxAndWaits) {
  TextConsole console(screen, nullptr);
  console.set_screen_mode(true);
  EXPECT_EQ(handle_printer_error(0x06, output, screen, keyboard, console),
            PrinterErrorAction::kGoOn);
  ASSERT_TRUE(keys.seen.has_value());
  EXPECT_EQ(row_text(*keys.seen, 15, 23, 37), std::string(37, ' '));
  EXPECT_EQ(row_text(*keys.seen, 18, 29, 25), "Press any key to continue");
  EXPECT_EQ(keys.reads, 1);
  EXPECT_EQ(console.take_bells(), 1);
  EXPECT_TRUE(screen_as_before());
}

TEST(PrinterErrorBoxTypedAhead, AKeyTypedBeforeTheBoxDoesNotDismissIt) {
  VideoMemory video;
  Screen screen(video);
  FakeClock clock;
  ScriptedKeys script(&clock);
  bool box_up_at_wait = false;
  ObservedKeys keys(
      script, [&] { box_up_at_wait = row_text(video, 18, 29, 25) == "Press any key to continue"; });
  RecordingSound sound;
  Keyboard keyboard(keys, clock, sound);
  OutputState output;
  TextConsole console(screen, nullptr);
  console.set_screen_mode(true);
  script.push("a");  // typed while the printout was being sent
  script.push("b");
  script.push_at(5.0, "c");  // pressed once the box is up

  EXPECT_EQ(handle_printer_error(0x01, output, screen, keyboard, console),
            PrinterErrorAction::kGoOn);
  EXPECT_TRUE(box_up_at_wait);
  // All three keys are used up, yet only "c", due at 5.0, may end the wait; the clock check below
  // would fail if "a" or "b" had dismissed the box.
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_GE(clock.now(), 5.0) << "the box waited for the key pressed after it appeared";
}

TEST_F(PrinterErrorBoxTest, MonochromeMessageIsWhiteOnBlack) {
  TextConsole console(screen, nullptr);
  console.set_screen_mode(true);
  output.colour_display = false;
  handle_printer_error(0x20, output, screen, keyboard, console);
  ASSERT_TRUE(keys.seen.has_value());
  for (int col = 34; col < 34 + 12; ++col) EXPECT_EQ(keys.seen->attribute(0, 15, col), 0x0F);
  EXPECT_TRUE(screen_as_before());
}

TEST_F(PrinterErrorBoxTest, UnderSwitchPTheConsoleGetsALineAndTheProgramEnds) {
  std::FILE* lines = std::tmpfile();
  ASSERT_NE(lines, nullptr);
  TextConsole console(screen, lines);
  output.printer_only = true;
  output.print_mode = kLongPrintout;

  EXPECT_EQ(handle_printer_error(0x20, output, screen, keyboard, console),
            PrinterErrorAction::kEndProgram);

  // A stream that was just written must be repositioned before it is read. Comparing exactly the
  // bytes read also exposes extra output after the bell.
  std::rewind(lines);
  char text[64] = {};
  const std::size_t got = std::fread(text, 1, sizeof text - 1, lines);
  std::fclose(lines);
  EXPECT_EQ(std::string(text, got), "Printer error.\n\a");
  EXPECT_EQ(keys.reads, 0);  // no box, no wait
  EXPECT_TRUE(screen_as_before());
}

TEST_F(PrinterErrorBoxTest, BoxReportHandsTheStatusOn) {
  TextConsole console(screen, nullptr);
  console.set_screen_mode(true);
  PrinterErrorBox report(output, screen, keyboard, console);
  EXPECT_EQ(report.report(0x08), PrinterErrorAction::kGoOn);
  ASSERT_TRUE(keys.seen.has_value());
  EXPECT_EQ(row_text(*keys.seen, 15, 36, 9), "I/O error");
  // The flag changes after report was built, so the second answer requires the box to consult
  // output at each call instead of keeping a copy.
  output.printer_only = true;
  EXPECT_EQ(report.report(0x08), PrinterErrorAction::kEndProgram);
}

}  // namespace
}  // namespace varnel
