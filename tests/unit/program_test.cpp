// The interactive screens and flows: the run loop of the program object end
// to end over a video memory (title sequence, pauses, sounds, what comes
// after a run, the end), the mark the setup list leaves, the range frame's
// key line and insert mode in a full field.

#include "driver/program.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/config.h"
#include "driver/setupscreen.h"
#include "screen/formedit.h"
#include "screen/images.h"
#include "tests/support/testing.h"
#include "tests/unit/screen_rig.h"

namespace varnel {
namespace {

using namespace keys;  // the named keys: kEnter, kEsc, kUp, kF1 ...
std::string F(int n) { return function_key(n); }

constexpr std::string_view kAtlanta = "33.82,-84.35,-5,1,8\r\n";

// Every byte sent to the printer, and the jobs ended.
class FakePrinter final : public PrinterPort {
 public:
  LptResult send_to_printer(int, std::string_view text) override {
    sent += text;
    return {static_cast<int>(text.size()), 0};
  }
  std::uint16_t end_job() override {
    ++jobs_ended;
    return 0;
  }
  std::string sent;
  int jobs_ended = 0;
};

bool same_tones(const std::vector<Tone>& played, std::initializer_list<Tone> expected) {
  if (played.size() != expected.size()) return false;
  auto e = expected.begin();
  for (const Tone& t : played) {
    if (t.hertz != e->hertz || t.ticks != e->ticks) return false;
    ++e;
  }
  return true;
}

// Cells (character | attribute << 8) of a row from col1 to col2.
std::vector<int> cells(const VideoMemory& v, int row, int col1, int col2) {
  std::vector<int> c;
  for (int col = col1; col <= col2; ++col)
    c.push_back(v.character(0, row, col) | v.attribute(0, row, col) << 8);
  return c;
}

std::string text_of(const VideoMemory& v, int row, int col, int length) {
  std::string t;
  for (int i = 0; i < length; ++i) t += static_cast<char>(v.character(0, row, col + i));
  return t;
}

class RunLoop : public testing_screens::ScreenRig {
 protected:
  void SetUp() override {
    ScreenRig::SetUp();
    write(run.config_path, std::string(kAtlanta));
    ASSERT_TRUE(load_config(run.config_path, site, run.title_pause, run.need_setup).ok());
    options.quick_start = true;
  }

  int run_program() {
    ProgramIO io{screen,
                 console,
                 keyboard,
                 printer,
                 [] {},
                 [](double) {},
                 [] {
                   return astro::CalendarDate{1991, 3, 5};
                 }};
    Program program(io, options, run, site);
    const int status = program.run_main_program();
    EXPECT_EQ(script.pending(), 0u) << "keys left unread";
    return status;
  }

  // The sound events that are neither the editor's buzz nor anything else
  // but the tones of the run loop, in order: 'c' the pause chirp, 'e' the
  // closing tones.
  std::string run_sounds() const {
    std::string out;
    for (const auto& e : sound.events()) {
      if (same_tones(e, {{2000, 0.5}, {2200, 0.7}})) out += 'c';
      if (same_tones(e, {{2000, 0.3}, {1500, 0.5}})) out += 'e';
    }
    return out;
  }

  FakePrinter printer;
  RunOptions options;
};

TEST_F(RunLoop, OneDateThenDefinitionsThenAnyKeyEnds) {
  // The screen the program found: the cell at row 2, column 15 decides the
  // colours the program leaves behind.
  video.set_cell(0, 2, 15, ' ', 0x1E);
  std::vector<int> results_rows;  // rows 8-24 of the results while waiting after the run
  std::vector<int> after_definitions;
  int waits = 0;
  on_wait = [&] {
    ++waits;
    std::vector<int> now;
    for (int r = 8; r <= 24; ++r) {
      const auto row = cells(video, r, 10, 72);
      now.insert(now.end(), row.begin(), row.end());
    }
    // Wait 2: F3 is read on the results screen; wait 4: the key after the
    // definitions.
    if (waits == 2) results_rows = now;
    if (waits == 4) after_definitions = now;
  };
  type({F(10), F(3), kEsc, "x"});
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(waits, 4);
  ASSERT_FALSE(results_rows.empty());
  EXPECT_EQ(after_definitions, results_rows) << "the definitions leave the results as they were";
  // One date without a pause: no chirp, the closing tones once.
  EXPECT_EQ(run_sounds(), "e");
  // The end: every cell blank in the colours found at start-up, cursor home.
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(video.character(0, r, c), ' ') << r << "," << c;
      ASSERT_EQ(video.attribute(0, r, c), 0x1E) << r << "," << c;
    }
  }
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.col(), 1);
  EXPECT_TRUE(printer.sent.empty());
}

TEST_F(RunLoop, FunctionKeyAtTheLastPauseLeavesItsScanCodeForTheKeysAfterTheRun) {
  // F4 twice: one date with a pause. F10 at the pause is taken a character
  // at a time: its NUL continues the run, its "D" then asks for another
  // date, so the next screen is a fresh date entry with no key pressed.
  bool results_shown = false;
  int waits_on_entry_after_results = 0;
  on_wait = [&] {
    if (text_of(video, 4, 49, 5) == "J.D. ") results_shown = true;
    if (results_shown && text_of(video, 9, 28, 11) == "Enter date:") ++waits_on_entry_after_results;
  };
  type({F(4), F(4), F(10), F(10), F(6)});
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(run_sounds(), "ce");
  EXPECT_EQ(waits_on_entry_after_results, 1) << "F6 is read on the fresh date-entry screen";
}

TEST_F(RunLoop, ResultsBottomLineOfASingleDateOffersDefinitionsAndAnother) {
  std::vector<int> bottom;
  on_wait = [&] { bottom = cells(video, 25, 1, 80); };
  type({F(10), "x"});
  EXPECT_EQ(run_program(), 0);
  VideoMemory expected;
  Screen expected_screen{expected};
  draw_help_bar(expected_screen);
  EXPECT_EQ(bottom, cells(expected, 25, 1, 80));
  EXPECT_EQ(text_of(video, 25, 22, 16), std::string(16, ' ')) << "the end clears the row";
}

TEST_F(RunLoop, PausedRangeChirpsAfterEachDateAndComesBackWithoutAKey) {
  std::vector<std::vector<int>> bottom_at_waits;
  std::vector<std::string> header_at_waits;
  on_wait = [&] {
    bottom_at_waits.push_back(cells(video, 25, 1, 80));
    header_at_waits.push_back(text_of(video, 4, 18, 26));
  };
  // F8: a range with a pause; the end day becomes 6; two dates; a key at
  // each pause; then the fresh date-entry screen, left with F6.
  type({F(8), kEnter, kEnter, kEnter, kEnter, "6", F(10), "a", "b", F(6)});
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(run_sounds(), "cce");
  // Waits: 7 on the date-entry screen, the two pauses, then F6.
  ASSERT_EQ(bottom_at_waits.size(), 10u);
  VideoMemory expected;
  Screen expected_screen{expected};
  draw_continue_bar(expected_screen);
  EXPECT_EQ(bottom_at_waits[7], cells(expected, 25, 1, 80));
  EXPECT_EQ(bottom_at_waits[8], cells(expected, 25, 1, 80));
  EXPECT_EQ(header_at_waits[7], "Tuesday, March 5, 1991    ");
  EXPECT_EQ(header_at_waits[8], "Wednesday, March 6, 1991  ");
  // Back on a one-date entry screen over the star field: reset_run cleared
  // the modes, so row 25 is the bare star pattern.
  VideoMemory sky;
  Screen sky_screen{sky};
  draw_star_field(sky_screen);
  EXPECT_EQ(bottom_at_waits[9], cells(sky, 25, 1, 80));
  EXPECT_FALSE(run.output.range_mode);
  EXPECT_FALSE(run.output.pause_each);
  EXPECT_EQ(run.output.print_mode, kNoPrintout);
}

TEST_F(RunLoop, EscAtAPauseEndsAtOnceWithoutTheClosingTones) {
  type({F(8), kEnter, kEnter, kEnter, kEnter, "9", F(10), kEsc});
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(run_sounds(), "c");
}

TEST_F(RunLoop, EscDuringAPrintedRangeStopsAfterThatDateAndStillEndsThePrintout) {
  // F9: a range with the short printout and no pause; the end day becomes 9.
  type({F(9), kEnter, kEnter, kEnter, kEnter, "9", F(10)});
  script.push(kEsc);  // already waiting when the first date is done
  type({F(6)});
  std::vector<int> bottom_at_last_wait;
  on_wait = [&] { bottom_at_last_wait = cells(video, 25, 1, 80); };
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(run_sounds(), "e");
  // One date's line only, then the form feed and the printer reset.
  const std::string& out = printer.sent;
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out.substr(out.size() - 3), std::string("\x0c\x1b@"));
  EXPECT_NE(out.find("03/05/91"), std::string::npos);
  EXPECT_EQ(out.find("03/06/91"), std::string::npos);
  EXPECT_FALSE(run.output.range_mode);
  EXPECT_EQ(run.output.print_mode, kNoPrintout);
}

TEST_F(RunLoop, F10AfterOneDateStartsAFreshEntryOverTheSky) {
  std::vector<std::string> month_at_waits;
  on_wait = [&] { month_at_waits.push_back(text_of(video, 11, 31, 2)); };
  // F4: a one-date short printout; the month is typed as 7.
  type({F(4), "7", F(10), F(10), F(6)});
  EXPECT_EQ(run_program(), 0);
  ASSERT_EQ(month_at_waits.size(), 5u);
  EXPECT_EQ(month_at_waits[4], "3 ") << "today's date again";
  EXPECT_EQ(run.output.print_mode, kNoPrintout);
  EXPECT_FALSE(run.print.header_printed);
  EXPECT_NE(printer.sent.find("07/05/91"), std::string::npos);
}

TEST_F(RunLoop, TitleSequenceShowsItsFourImagesOneWaitEach) {
  options.quick_start = false;
  arrival = 10;  // the key comes after the four half-second waits
  struct Seen {
    bool title, logo, frame;
  };
  std::vector<Seen> seen;
  on_wait = [&] {
    seen.push_back({text_of(video, 25, 70, 11) == "Version 3.6",
                    video.character(0, 4, 29) != ' ' && video.attribute(0, 4, 29) == 0x0F,
                    video.character(0, 8, 10) == 0xDA});
  };
  type({F(6)});
  EXPECT_EQ(run_program(), 0);
  // Each half-second wait of the sequence reads the keyboard at least once.
  ASSERT_GE(seen.size(), 5u);
  EXPECT_TRUE(seen.front().title);
  EXPECT_FALSE(seen.front().frame);
  const auto first_logo =
      std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.logo; });
  ASSERT_NE(first_logo, seen.end());
  EXPECT_FALSE(first_logo->title) << "the dissolve has replaced the title by the sky";
  EXPECT_TRUE(seen.back().frame);  // the date-entry frame at the F6 prompt
}

TEST_F(RunLoop, ATitleWaitEndedByAKeyUsesUpThatKey) {
  options.quick_start = false;
  // The first key ends the first title wait and does nothing else; F6 then
  // leaves the date-entry screen.
  script.push("q");
  arrival = 10;
  type({F(6)});
  EXPECT_EQ(run_program(), 0);
  EXPECT_EQ(sound.count(), 0) << "the key reached no field";
}

// --- the setup list's mark ---

class SetupMark : public RunLoop {};

TEST_F(SetupMark, AHotKeyAfterMovingTheBarLeavesTheMovedToRowBarred) {
  // The list starts on Eastern; Down moves the bar to Central; "I" chooses
  // International. The mark repaints the first row (Eastern) plain and
  // paints the chosen row: the bar left on Central stays.
  std::vector<std::vector<int>> attrs_at_first_field_wait;
  on_wait = [&] {
    std::vector<int> rows;
    for (int r = 9; r <= 13; ++r) rows.push_back(video.attribute(0, r, 40));
    attrs_at_first_field_wait.push_back(rows);
  };
  type({kDown, "I", kEsc});
  bool need_setup = false;
  float pause = 0;
  EXPECT_EQ(run_setup_screen(ctx, need_setup, pause), SetupResult::kCancelled);
  ASSERT_EQ(attrs_at_first_field_wait.size(), 3u);
  // Rows 9 (Eastern) .. 13 (International) at the wait in the form.
  EXPECT_EQ(attrs_at_first_field_wait[2], (std::vector<int>{0x07, 0x79, 0x07, 0x07, 0x79}));
  EXPECT_EQ(video.attribute(0, 9, 34), 0x03) << "Eastern's hot letter";
}

// The range frame's lower key line
// "F6 - Cancel  F8 Multiple(Pause) F9 - Single Date F10 - Enter" starts at
// column 11, so "F10 - Enter" is at columns 60-70, as on the one-date frame.
TEST(RangeFrame, RangeFrameKeyLineStartsAtColumnEleven) {
  VideoMemory video;
  Screen screen{video};
  draw_date_range_entry(screen);
  EXPECT_EQ(text_of(video, 23, 11, 60),
            "F6 - Cancel  F8 Multiple(Pause) F9 - Single Date F10 - Enter");
  for (int c = 60; c <= 70; ++c) EXPECT_EQ(video.attribute(0, 23, c), 0x0F) << c;
  EXPECT_EQ(video.character(0, 23, 71), ' ');
}

class FullFieldInsert : public ::testing::Test {
 protected:
  VideoMemory video;
  Screen screen{video};
  TextConsole console{screen};
  ScriptedKeys script;
  std::vector<int> cursor_cols;
  ObservedKeys keys{script, [this] { cursor_cols.push_back(console.col()); }};
  FakeClock clock;
  RecordingSound sound;
  Keyboard keyboard{keys, clock, sound};
  EditMode mode;
  FormEditor editor{screen, console, keyboard, mode, CursorShapes{}};

  static Form date_form() {
    Form form;
    form.texts = {"3", "5", "1991", "3", "5", "1991"};
    form.rows = {11, 11, 11, 15, 15, 15};
    form.columns = {31, 41, 50, 31, 41, 50};
    form.masks = {"##", "##", "####", "##", "##", "####"};
    form.types = std::vector<int>(6, kFieldNumericRange);
    form.lows = {"1", "1", "1800", "1", "1", "1800"};
    form.highs = {"12", "31", "2200", "12", "31", "2200"};
    return form;
  }
};

// Insert mode: a character typed into a full run is inserted and the
// run's last character is shifted out.
TEST_F(FullFieldInsert, InsertIntoAFullRunShiftsTheLastCharacterOut) {
  std::string text = "1991";
  int cursor = 3;
  for (const auto& k : {kIns, std::string("8"), kEnter}) script.push(k);
  console.locate(11, 50);
  EXPECT_EQ(editor.edit_field(text, "####", cursor), kEnter);
  EXPECT_EQ(text, "1989");
  EXPECT_EQ(sound.count(), 0);
  mode.insert = false;
}

}  // namespace
}  // namespace varnel
