/*
 * Drives the paged help functions with scripted keystrokes and checks which page title was on the
 * screen as each key was read. Keys pushed into the script pass through an observer that records
 * the title line of video memory, and the keyboard object hands them to the help function under
 * test. The list of titles gathered on the way is compared with the expected pages. Some tests
 * also look at the screen after the function has returned, where the last page must still stand
 * and the cells around it must be unchanged.
 */
#include "driver/help.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/images.h"
#include "tests/support/testing.h"

namespace varnel {
namespace {

using namespace keys;  // the named keys: kEnter, kEsc, kUp, kF1 ...

// Members are built in the order they are declared, so each object must stay below those handed to
// its constructor.
class HelpTest : public ::testing::Test {
 protected:
  VideoMemory video;
  Screen screen{video};
  FakeClock clock;
  ScriptedKeys script{&clock};
  std::vector<std::string> titles_seen;
  ObservedKeys keys{script, [this] { titles_seen.push_back(title()); }};
  RecordingSound sound;
  Keyboard keyboard{keys, clock, sound};

  // The title line of the frame area, without its blanks.
  std::string title() const {
    std::string text;
    for (int col = 11; col <= 71; ++col) text += static_cast<char>(video.character(0, 9, col));
    const auto first = text.find_first_not_of(' ');
    // A blank row gives an empty title; without this test substr would throw on npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
  }

  std::vector<std::string> pages_for(void (*help)(Screen&, Keyboard&),
                                     const std::vector<std::string>& typed) {
    // A test may call this twice, so the titles of the earlier run must go first.
    titles_seen.clear();
    for (const auto& k : typed) script.push(k);
    help(screen, keyboard);
    return titles_seen;
  }
};

const std::string kIn1 = "HELP FOR THE INPUT SCREEN - 1", kIn2 = "HELP FOR THE INPUT SCREEN - 2",
                  kIn3 = "HELP FOR THE INPUT SCREEN - 3";

// One title is expected for each key, the page on show when that key is read. For PgDn and then
// Esc that is page 1, then page 2.
struct PagingCase {
  const char* what;
  std::vector<std::string> keys;
  std::vector<std::string> pages;
};

TEST_F(HelpTest, PagingForwardBackAndOut) {
  const PagingCase cases[] = {
      {"PgUp on page 1 leaves at once", {kPgUp}, {kIn1}},
      {"Up on page 1 leaves at once", {kUp}, {kIn1}},
      {"Esc on page 1", {kEsc}, {kIn1}},
      {"any key on page 3 leaves", {kPgDn, kEnter, "x"}, {kIn1, kIn2, kIn3}},
      {"PgDn on page 3 leaves", {"a", "b", kPgDn}, {kIn1, kIn2, kIn3}},
      {"Esc on page 2", {kPgDn, kEsc}, {kIn1, kIn2}},
      {"PgUp on page 2 goes back",
       {kPgDn, kPgUp, kPgDn, kPgDn, kF10},
       {kIn1, kIn2, kIn1, kIn2, kIn3}},
      {"Up on page 3 goes back, Esc there leaves",
       {kPgDn, kPgDn, kUp, kEsc},
       {kIn1, kIn2, kIn3, kIn2}},
      {"the capitals I and H page back too",
       {"q", "I", "q", "q", "H", "q", "q"},
       {kIn1, kIn2, kIn1, kIn2, kIn3, kIn2, kIn3}},
      {"lower-case i is any other key", {"i", "h", "i"}, {kIn1, kIn2, kIn3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pages_for(show_input_help, c.keys), c.pages);
    // The script is shared by the cases, so a key left unread would turn up in the next one.
    EXPECT_EQ(script.pending(), 0u);
  }
}

TEST_F(HelpTest, InputHelpLeavesItsLastPageUpOutsideTheFrameAreaUntouched) {
  draw_star_field(screen);
  draw_date_range_entry(screen);
  VideoMemory before;
  Screen before_screen{before};
  draw_star_field(before_screen);
  draw_date_range_entry(before_screen);
  pages_for(show_input_help, {kPgDn, kEsc});
  // The caller puts its own frame back: no one-date frame is drawn here.
  EXPECT_EQ(title(), kIn2);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      // Rows 8-24 and columns 10-72 are the help page itself, 63 x 17 cells.
      if (row >= 8 && row <= 24 && col >= 10 && col <= 72) continue;
      ASSERT_EQ(video.character(0, row, col), before.character(0, row, col)) << row << "," << col;
      ASSERT_EQ(video.attribute(0, row, col), before.attribute(0, row, col)) << row << "," << col;
    }
  }
}

TEST_F(HelpTest, SetupHelpAndDefinitionsLeaveTheirLastPageUp) {
  EXPECT_EQ(pages_for(show_setup_help, {kPgDn, kPgDn, kUp, kEsc}),
            (std::vector<std::string>{
                "HELP FOR THE SETUP SCREEN - I", "HELP FOR THE SETUP SCREEN - II",
                "HELP FOR THE SETUP SCREEN - III", "HELP FOR THE SETUP SCREEN - II"}));
  EXPECT_EQ(title(), "HELP FOR THE SETUP SCREEN - II");

  EXPECT_EQ(pages_for(definitions, {kEnter, kEnter, kEnter}),
            (std::vector<std::string>{"D E F I N I T I O N S - 1", "D E F I N I T I O N S - 2",
                                      "D E F I N I T I O N S - 3"}));
  EXPECT_EQ(title(), "D E F I N I T I O N S - 3");
  EXPECT_EQ(sound.count(), 0);
}

}  // namespace
}  // namespace varnel
