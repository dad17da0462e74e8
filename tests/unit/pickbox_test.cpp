/*
 * Drives pick_from_list with scripted keys and checks both the result it returns and the cells it
 * leaves in video memory. The fixture joins a key script, a fake clock and a keyboard to a screen
 * over that memory; its helpers schedule keys, run the list and read cells back. One PickBoxState
 * lasts for a whole test, so the first item shown carries over from one call to the next. Two
 * parameter builders supply a list that fits its rectangle and one that has to scroll.
 */
#include "screen/pickbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/testing.h"

namespace varnel {
namespace {

using namespace keys;  // the named keys: kEnter, kEsc, kUp, kF1 ...

// The four attributes differ, so the colour of a cell tells which part of the list painted it.
constexpr std::uint8_t kItem = 7, kFrame = 11, kHot = 3, kBar = 0x79;

// The setup screen's time-zone list.
PickBoxParams zone_list(int selection) {
  PickBoxParams p;
  p.top = 7;
  p.left = 32;
  p.bottom = 14;
  p.right = 48;
  p.selection = selection;
  p.item_attr = kItem;
  p.frame_attr = kFrame;
  p.hot_attr = kHot;
  p.bar_attr = kBar;
  // A hot key's result is its one-based place in this string. The letters take places 1 to 6, F1
  // takes two characters (7 and 8), and Esc is therefore 9.
  p.hot_keys = std::string("AECMPI") + keys::kF1 + kEsc;
  p.items = {"Atlantic", "Eastern", "Central", "Mountain", "Pacific", "International"};
  // Positions count from 1, so each item's first letter gets the hot colour.
  p.hot_positions = {1, 1, 1, 1, 1, 1};
  return p;
}

// Ten three-letter items in a rectangle of three item rows and two columns
// of slots (columns 3 and 7), so the list scrolls.
PickBoxParams long_list(int selection) {
  PickBoxParams p;
  p.top = 1;
  p.left = 1;
  p.bottom = 5;
  p.right = 12;
  p.selection = selection;
  p.item_attr = kItem;
  p.frame_attr = kFrame;
  p.hot_attr = kHot;
  p.bar_attr = kBar;
  // The zero in i01 to i09 keeps all names three characters wide, so every slot can be compared at
  // the same length.
  for (int i = 1; i <= 10; ++i) p.items.push_back(i < 10 ? "i0" + std::to_string(i) : "i10");
  return p;
}

class PickBoxTest : public ::testing::Test {
 protected:
  // Members are constructed in the order of declaration, and the later ones are built from the
  // earlier: screen from video, keys from clock, keyboard from keys, clock and sound. Keep that
  // order.
  VideoMemory video;
  Screen screen{video};
  FakeClock clock;
  ScriptedKeys keys{&clock};
  RecordingSound sound;
  Keyboard keyboard{keys, clock, sound};
  PickBoxState state;

  // Keys the user types once the list is up (the list empties the keyboard
  // buffer before each key, so keys typed ahead would be thrown away).
  void type(const std::vector<std::string>& typed) {
    for (const auto& k : typed) {
      // The time is never reset within a test, so keys for a second pick arrive later than those
      // of the first.
      arrival_ += 1.0;
      keys.push_at(arrival_, k);
    }
  }
  PickBoxResult pick(const PickBoxParams& p, const std::vector<std::string>& typed) {
    type(typed);
    return pick_from_list(screen, keyboard, state, p);
  }

  std::string text_at(int row, int col, int length, int page = 0) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(video.character(page, row, col + i));
    return text;
  }
  std::vector<int> attrs_at(int row, int col, int length) const {
    std::vector<int> a;
    for (int i = 0; i < length; ++i) a.push_back(video.attribute(0, row, col + i));
    return a;
  }

 private:
  double arrival_ = 0.0;
};

TEST_F(PickBoxTest, SetupListIsOneColumnAtColumn34WithHotLettersAndTheBar) {
  // The fill makes untouched cells recognisable: wherever '#' is still found afterwards, the list
  // has not written.
  video.clear('#', 0x1E);
  const auto r = pick(zone_list(2), {kEnter});
  EXPECT_EQ(r.selection, 2);
  EXPECT_EQ(r.char_code, 13);
  EXPECT_EQ(r.scan_code, 0);

  const char* rows[] = {"Atlantic     ", "Eastern      ", "Central      ",
                        "Mountain     ", "Pacific      ", "International"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    const int row = 8 + i;
    EXPECT_EQ(text_at(row, 33, 15), std::string(" ") + rows[i] + " ");
    // The bar covers all 13 cells of the selected item, its hot letter included; the other items
    // show the hot colour in their first cell only.
    const std::vector<int> expected = i == 1 ? std::vector<int>(13, kBar) : [] {
      std::vector<int> a(13, kItem);
      a[0] = kHot;
      return a;
    }();
    EXPECT_EQ(attrs_at(row, 34, 13), expected);
    // The interior's edge, blanked as a frame of blanks in the frame colour.
    EXPECT_EQ(video.attribute(0, row, 33), kFrame);
    EXPECT_EQ(video.attribute(0, row, 47), kFrame);
  }
  // No frame drawn (style 0): the frame cells keep what was there.
  EXPECT_EQ(text_at(7, 32, 17), std::string(17, '#'));
  EXPECT_EQ(text_at(14, 32, 17), std::string(17, '#'));
  EXPECT_EQ(video.character(0, 10, 32), '#');
  EXPECT_EQ(video.character(0, 10, 48), '#');
}

// One of the two expected codes is zero in each case: a key with a character reports it in
// char_code, while F1 reports 59 in scan_code.
struct EndCase {
  const char* what;
  int start;
  std::vector<std::string> keys;
  int selection, scan_code, char_code;
};

TEST_F(PickBoxTest, HotKeysEnterAndMovesDecideTheResult) {
  const EndCase cases[] = {
      {"a hot letter, upper-cased", 1, {"m"}, 4, 0, 77},
      {"F1 is the seventh hot key", 1, {kF1}, 7, 59, 0},
      {"Esc is the ninth", 3, {kEsc}, 9, 0, 27},
      {"; only matches F1's scan-code half", 2, {";", kEnter}, 2, 0, 13},
      {"Up on the first wraps to the last", 1, {kUp, kEnter}, 6, 0, 13},
      {"Down on the last wraps to the first", 6, {kDown, kEnter}, 1, 0, 13},
      {"Tab leaves the list open and the bar in place", 3, {kTab, kEnter}, 3, 0, 13},
      {"a letter that is not a hot key", 3, {"z", kDown, kEnter}, 4, 0, 13},
      {"selection clamped from below", 0, {kEnter}, 1, 0, 13},
      {"selection clamped from above", 99, {kEnter}, 6, 0, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = pick(zone_list(c.start), c.keys);
    EXPECT_EQ(r.selection, c.selection);
    EXPECT_EQ(r.scan_code, c.scan_code);
    EXPECT_EQ(r.char_code, c.char_code);
    // Leftover keys would be a sign that the list ended too early, and could disturb the next
    // case, which uses the same script.
    EXPECT_EQ(keys.pending(), 0u);
  }
}

TEST_F(PickBoxTest, LowerCaseHotKeysMatchTooAndTypedAheadKeysAreDropped) {
  PickBoxParams p = zone_list(1);
  p.hot_keys = "aecmpi";
  keys.push("c");  // typed before the list was up: thrown away
  const auto r = pick(p, {"P"});
  EXPECT_EQ(r.selection, 5);
  EXPECT_EQ(r.char_code, 'P');
}

TEST_F(PickBoxTest, MovingOffTheBarRepaintsTheItemAndItsHotLetter) {
  pick(zone_list(1), {kDown, kDown, kEnter});
  std::vector<int> plain(13, kItem);
  plain[0] = kHot;
  EXPECT_EQ(attrs_at(8, 34, 13), plain);
  EXPECT_EQ(attrs_at(9, 34, 13), plain);
  EXPECT_EQ(attrs_at(10, 34, 13), std::vector<int>(13, kBar));
}

struct MoveCase {
  int start;
  std::string key;
  int selection;
};

// Page keys move by 6 and Left and Right by 3. A move that overshoots stops at the end of the list
// (3 PgUp gives 1, 9 Right gives 10), and only a move that starts on the end item wraps (1 PgUp
// gives 10, 10 Right gives 1).
TEST_F(PickBoxTest, MovementTableWithWrapAndClamp) {
  // 10 items, 3 rows per column, 6 slots per page.
  const MoveCase cases[] = {
      {5, kHome, 1},   {5, kEnd, 10},  {1, kPgUp, 10}, {3, kPgUp, 1},   {9, kPgUp, 3},
      {10, kPgDn, 1},  {2, kPgDn, 8},  {8, kPgDn, 10}, {10, kRight, 1}, {2, kRight, 5},
      {9, kRight, 10}, {1, kLeft, 10}, {5, kLeft, 2},  {2, kLeft, 1},
  };
  for (const auto& c : cases) {
    // Every key in this table has two characters, the second being its scan code, which is printed
    // as a number.
    SCOPED_TRACE(::testing::Message() << "from " << c.start << " key " << int(c.key[1]));
    EXPECT_EQ(pick(long_list(c.start), {c.key, kEnter}).selection, c.selection);
  }
}

TEST_F(PickBoxTest, MovingPastTheLastSlotScrollsByOneColumn) {
  // Six Downs lead from item 1 to item 7, one past the six slots. The list shifts by a column of
  // three, so items 4 to 9 are shown and item 7 heads the second column.
  const auto r = pick(long_list(1), {kDown, kDown, kDown, kDown, kDown, kDown, kEnter});
  EXPECT_EQ(r.selection, 7);
  EXPECT_EQ(state.first_shown, 4);
  EXPECT_EQ(text_at(2, 3, 3), "i04");
  EXPECT_EQ(text_at(4, 3, 3), "i06");
  EXPECT_EQ(text_at(2, 7, 3), "i07");
  EXPECT_EQ(text_at(4, 7, 3), "i09");
  EXPECT_EQ(attrs_at(2, 7, 3), std::vector<int>(3, kBar));
  EXPECT_EQ(attrs_at(2, 3, 3), std::vector<int>(3, kItem));

  // The first slot survives into the next call; the last page shows blank
  // slots past the last item.
  const auto again = pick(long_list(10), {kEnter});
  // Item 10 lies outside the 4 to 9 left by the first call, so the list shifts once more to start
  // at 7. Slots for 11 and 12 have no item and must be blanked.
  EXPECT_EQ(again.selection, 10);
  EXPECT_EQ(state.first_shown, 7);
  EXPECT_EQ(text_at(2, 3, 3), "i07");
  EXPECT_EQ(text_at(2, 7, 3), "i10");
  EXPECT_EQ(text_at(3, 7, 3), "   ");
  EXPECT_EQ(text_at(4, 7, 3), "   ");
}

TEST_F(PickBoxTest, FirstSlotFromAnotherLayoutNeverStartsBeforeItemOne) {
  // Column starts here are 1, 4, 7 and 10. Going back from 5 in threes would give 2 and then -1,
  // so the start has to be held at 1.
  state.first_shown = 5;  // not a column start of this list
  const auto r = pick(long_list(1), {kEnter});
  EXPECT_EQ(r.selection, 1);
  EXPECT_EQ(state.first_shown, 1);
  EXPECT_EQ(text_at(2, 3, 3), "i01");
}

TEST_F(PickBoxTest, ListThatFitsStartsAtItemOne) {
  state.first_shown = 4;
  pick(zone_list(6), {kEnter});
  EXPECT_EQ(state.first_shown, 1);
  EXPECT_EQ(text_at(8, 34, 8), "Atlantic");
}

TEST_F(PickBoxTest, SavedAreaIsPutBackExactly) {
  // Characters change from cell to cell and attributes also from page to page, so an area put back
  // one cell off or on the wrong page would show up in the comparison.
  for (int page = 0; page < VideoMemory::kPages; ++page)
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        video.set_cell(page, r, c, static_cast<std::uint8_t>('A' + (r * 7 + c) % 26),
                       static_cast<std::uint8_t>(r + c + page));
  const VideoMemory before = video;
  PickBoxParams p = zone_list(1);
  p.save_area = true;
  p.frame_style = 2;
  bool drawn = false;
  // While the list is up the frame is there; once it ends, not a cell differs.
  type({kDown});
  keys.push_at(100.0, kEnter);
  // Wraps the scripted keys to inspect the screen in the middle of the call, just before each read
  // with a nonzero argument. Without this look, a list that was never drawn would pass the
  // comparison at the end.
  struct Peek : KeySource {
    KeySource& inner;
    std::function<void()> look;
    Peek(KeySource& k, std::function<void()> f) : inner(k), look(std::move(f)) {}
    std::string read_key(int t) override {
      if (t != 0) look();
      return inner.read_key(t);
    }
  } peek{keys, [&] { drawn = drawn || video.character(0, 7, 32) == 0xC9; }};
  // The fixture's own keyboard reads the script directly and would bypass the wrapper, so this
  // test builds another and calls pick_from_list itself.
  Keyboard peeking{peek, clock, sound};
  const auto r = pick_from_list(screen, peeking, state, p);
  EXPECT_EQ(r.selection, 2);
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(std::equal(before.data(), before.data() + VideoMemory::kSize, video.data()));
}

TEST_F(PickBoxTest, WithoutSavingTheFramedListStaysOnItsPage) {
  PickBoxParams p = zone_list(1);
  p.frame_style = 1;
  p.page = 1;
  pick(p, {kEnter});
  EXPECT_EQ(video.character(1, 7, 32), 0xDA);
  EXPECT_EQ(video.attribute(1, 7, 32), kFrame);
  EXPECT_EQ(video.character(1, 14, 48), 0xD9);
  EXPECT_EQ(text_at(8, 34, 8, 1), "Atlantic");
  EXPECT_EQ(video.attribute(1, 8, 34), kBar);
  EXPECT_EQ(video.character(0, 8, 34), ' ');  // page 0 untouched
  EXPECT_EQ(video.attribute(0, 8, 34), VideoMemory::kBlankAttribute);
}

TEST_F(PickBoxTest, NoItemsReturnsAtOnce) {
  PickBoxParams p = zone_list(1);
  p.items.clear();
  const auto r = pick_from_list(screen, keyboard, state, p);
  EXPECT_EQ(r.selection, 0);
  // Not even a read to empty the keyboard buffer may happen. No key is scripted here, so the call
  // has to return without one.
  EXPECT_EQ(keys.reads(), 0);
}

TEST_F(PickBoxTest, TooSmallARectangleStillEndsWithoutHanging) {
  PickBoxParams p = long_list(3);
  p.bottom = p.top;  // no item row at all
  p.right = p.left;
  // Without a single item row the keys must still be obeyed: End leads to item 10 and Enter
  // returns it.
  const auto r = pick(p, {kDown, kEnd, kEnter});
  EXPECT_EQ(r.selection, 10);
}

}  // namespace
}  // namespace varnel
