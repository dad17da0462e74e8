/*
 * Drives the form editor with scripted keys against an in-memory screen and compares what it
 * leaves behind. A test queues the keys first, then calls the editor, which reads them until an
 * exit key is accepted. The texts, the field number and the cursor position are changed in place,
 * the last two counting from 1. The fixture also counts buzzes and records the cursor before each
 * key is read, so the moves on the way can be checked as well as the result. Keys not consumed
 * stay queued for the next call on the same fixture.
 */
#include "screen/formedit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/testing.h"

namespace varnel {
namespace {

using namespace keys;  // the named keys: kEnter, kEsc, kUp, kF1 ...
// The qualification on the right is needed: a plain kCtrlLeft there would name the string being
// declared, not the key. Inside this namespace these strings hide the keys of the same name.
const std::string kCtrlLeft = keys::kCtrlLeft, kCtrlRight = keys::kCtrlRight,
                  kCtrlEnd = keys::kCtrlEnd;
std::string F(int n) { return function_key(n); }

// Where the visible cursor stood each time the editor waited for a key.
struct CursorSeen {
  int row, col;
  bool insert_shape;
  bool visible;
  // Lets EXPECT_EQ compare whole vectors of sightings.
  bool operator==(const CursorSeen&) const = default;
};

// The order of the members matters, because they are constructed from top to bottom: the screen
// needs the video memory, the keyboard needs the key source, clock and sound, and the editor needs
// nearly all of them.
class FormEditorTest : public ::testing::Test {
 protected:
  VideoMemory video;
  Screen screen{video};
  TextConsole console{screen};
  ScriptedKeys script;
  std::vector<CursorSeen> seen;
  // The callback runs before the key is handed over, so seen[0] is the state before the first key
  // and seen[n] shows the effect of the first n keys. It uses seen and console, which are
  // therefore declared above.
  ObservedKeys keys{script, [this] {
                      seen.push_back({console.row(), console.col(), console.insert_shape(),
                                      console.cursor_visible()});
                    }};
  FakeClock clock;
  RecordingSound sound;
  Keyboard keyboard{keys, clock, sound};
  EditMode mode;
  CursorShapes shapes{};  // normal 6-7, insert 4-7
  FormEditor editor{screen, console, keyboard, mode, shapes};

  // Appends to the queue, so several calls build one sequence. An editor that asks for more keys
  // than were queued gets a ScriptExhausted exception instead of hanging.
  void type(const std::vector<std::string>& keys_to_type) {
    for (const auto& k : keys_to_type) script.push(k);
  }
  int buzzes() const { return sound.count(); }

  std::string screen_text(int page, int row, int col, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(video.character(page, row, col + i));
    return text;
  }

  // Edits text under mask at row 5, column 10 with the given keys.
  std::string edit(std::string& text, const std::string& mask, int& cursor,
                   const std::vector<std::string>& keys_to_type) {
    type(keys_to_type);
    // edit_field takes no position: the field begins where the console cursor stands, so this must
    // come before the call. Position p of the field is then column 9 + p.
    console.locate(5, 10);
    return editor.edit_field(text, mask, cursor);
  }
};

// One run of edit_field. The cursor values are positions from 1, and expect_text is the text after
// its trailing blanks have been dropped.
struct FieldCase {
  const char* what;
  std::string text, mask;
  int cursor;
  bool insert;
  std::vector<std::string> keys;
  std::string expect_text;
  int expect_cursor;
  int expect_buzzes;
};

// A run is a stretch of equal mask characters, and shifting stops at its end: Del at 1 in "12xy"
// under "99aa" gives "2 xy", leaving the letters in place. A blank in the mask is a fixed
// position: in "+33:49" under "?## ##", Right from 3 lands on 5, and typing there never touches
// the colon. Typing moves the cursor on but not beyond the last position.
TEST_F(FormEditorTest, FieldEditingFollowsTheMask) {
  // Adding 128 keeps the digit rule and makes the position required. In the case below Enter
  // buzzes on the blank field, buzzes again after "1" because position 2 is still blank, and is
  // accepted after "2": two buzzes in all.
  const std::string required9 = "\xB9\xB9";  // "9" + 128 twice
  // clang-format off
  const FieldCase cases[] = {
      {"overtype fills both digits, cursor stays on the last", "5 ", "##", 1, false,
       {"1", "2", kEnter}, "12", 2, 0},
      {"one digit and Enter drops the trailing blank", "5 ", "##", 1, false, {"1", kEnter}, "1", 2,
       0},
      {"a letter in # buzzes, a minus is taken", "5 ", "##", 1, false, {"x", "-", kEnter}, "-", 2,
       1},
      {"A upper-cases", "N", "A", 1, false, {"y", kEnter}, "Y", 1, 0},
      {"A refuses a digit", "N", "A", 1, false, {"1", kEnter}, "N", 1, 1},
      {"a lower-cases", "", "a", 1, false, {"Q", kEnter}, "q", 1, 0},
      {"B takes a blank", "XY", "BB", 1, false, {" ", "z", kEnter}, " Z", 2, 0},
      {"b refuses a digit", "", "b", 1, false, {"7", "K", kEnter}, "k", 1, 1},
      {"9 refuses a blank and a sign", "", "9", 1, false, {" ", "+", "4", kEnter}, "4", 1, 2},
      {"@ takes a blank but not a sign", "1", "@@", 1, false, {" ", "-", "3", kEnter}, " 3", 2,
       1},
      {". takes a point", "", "...", 1, false, {".", "5", "x", kEnter}, ".5", 3, 1},
      {"C takes backslash, upper-cases, refuses a colon", "", "CCC", 1, false,
       {"\\", "d", ":", "9", kEnter}, "\\D9", 3, 1},
      {"? and other mask characters take anything", "", "?x", 1, false, {":", "%", kEnter}, ":%",
       2, 0},
      {"fixed position is skipped and keeps its character", "+33:49", "?## ##", 1, false,
       {"-", "1", "2", "3", "4", kEnter}, "-12:34", 6, 0},
      {"Right and Left skip the fixed position", "+33:49", "?## ##", 3, false,
       {kRight, "0", kLeft, kLeft, "7", kEnter}, "+37:09", 5, 0},
      {"End goes after the last character", "12  ", "####", 1, false, {kEnd, "3", kEnter}, "123",
       4, 0},
      {"End on a blank field goes to 1", "", "###", 3, false, {kEnd, "7", kEnter}, "7", 2, 0},
      {"Home goes to 1", "123", "###", 3, false, {kHome, "9", kEnter}, "923", 2, 0},
      {"Del closes the gap within its run only", "12xy", "99aa", 1, false, {kDel, kEnter},
       "2 xy", 1, 0},
      {"Backspace removes the previous character", "12xy", "99aa", 3, false,
       {kBackspace, kEnter}, "1 xy", 2, 0},
      {"Backspace at position 1 buzzes", "12", "99", 1, false, {kBackspace, kEnter}, "12", 1, 1},
      {"Backspace past a fixed position", "+33:49", "?## ##", 5, false, {kBackspace, kEnter},
       "+3 :49", 3, 0},
      {"Ctrl+End blanks the editable rest, the colon stays", "+33:49", "?## ##", 3, false,
       {kCtrlEnd, kEnter}, "+3 :", 3, 0},
      {"word jumps after blank and point", "ab cd.ef", "????????", 1, false,
       {kCtrlRight, "X", kCtrlRight, "Y", kCtrlRight, kCtrlLeft, kCtrlLeft, kCtrlLeft, "Z",
        kEnter},
       "Zb Xd.Yf", 2, 0},
      {"word jumps after slash, backslash and quote", "a/b\\c\"d", "???????", 1, false,
       {kCtrlRight, kCtrlRight, kCtrlRight, "Q", kEnter}, "a/b\\c\"Q", 7, 0},
      {"Tab and unknown extended keys buzz", "1", "##", 1, false, {kTab, function_key(11), kEnter}, "1",
       1, 2},
      {"insert shifts the rest of the run", "12  ", "####", 1, true, {"0", kEnter}, "012", 2, 0},
      {"insert stays within its run", "1 34", "##99", 1, true, {"5", kEnter}, "5134", 2, 0},
      {"insert into a full run pushes its last character out", "1991", "####", 3, true,
       {"2", kEnter}, "1929", 4, 0},
      {"required position blank: buzz and stay until filled", "", required9, 1, false,
       {kEnter, "1", kEnter, "2", kEnter}, "12", 2, 2},
      {"longer text than mask: the extra positions take anything", "12345", "##", 1, false,
       {kEnd, kLeft, kLeft, "x", kEnter}, "12x45", 4, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning a new value resets the count while the object stays the same one that the keyboard
    // was given.
    sound = RecordingSound();
    // Insert mode outlives a field, so each case sets it explicitly rather than inheriting it from
    // the case before.
    mode.insert = c.insert;
    std::string text = c.text;
    int cursor = c.cursor;
    EXPECT_EQ(edit(text, c.mask, cursor, c.keys), kEnter);
    EXPECT_EQ(text, c.expect_text);
    EXPECT_EQ(cursor, c.expect_cursor);
    EXPECT_EQ(buzzes(), c.expect_buzzes);
    // A leftover key would mean that the editor stopped too early, and it would also be read by
    // the next case.
    EXPECT_EQ(script.pending(), 0u);
  }
}

TEST_F(FormEditorTest, EveryExitKeyEndsTheFieldAndIsReturned) {
  std::vector<std::string> exits = {kEnter, kUp, kDown, kPgUp, kPgDn, kEsc};
  // F1 to F10 leave the field; F11 is refused with a buzz in the mask cases above. With the six
  // named keys this makes 16 exits.
  for (int n = 1; n <= 10; ++n) exits.push_back(F(n));
  for (const auto& key : exits) {
    std::string text = "7";
    int cursor = 1;
    EXPECT_EQ(edit(text, "##", cursor, {key}), key);
    EXPECT_EQ(text, "7");
  }
  // The sound is not reset in the loop, so this one check covers all 16 keys.
  EXPECT_EQ(buzzes(), 0);
}

TEST_F(FormEditorTest, FieldIsShownInTheConsoleColourOnTheEditorsPage) {
  // Filling the page with stars makes every cell the editor writes stand out, including one
  // written outside columns 10 to 12.
  video.clear('*', 0x07);
  console.color(14, 1);  // attribute 30
  editor.set_page(1);
  std::string text = "123";
  int cursor = 2;
  // Ctrl+End at position 2 blanks positions 2 and 3. The returned text loses these blanks, but the
  // screen must show them, or the old "23" would remain visible.
  edit(text, "###", cursor, {kCtrlEnd, kEnter});
  EXPECT_EQ(text, "1");
  EXPECT_EQ(screen_text(1, 5, 9, 5), "*1  *");  // the rest of the field blanked
  for (int c = 10; c <= 12; ++c) EXPECT_EQ(video.attribute(1, 5, c), 30);
  EXPECT_EQ(video.attribute(1, 5, 13), 0x07);
  EXPECT_EQ(screen_text(0, 5, 10, 3), "***");  // page 0 untouched
}

TEST_F(FormEditorTest, CursorSitsOnThePositionWithTheShapeOfTheMode) {
  std::string text = "+33:4";
  // Position 5 is column 10 + 5 - 1 = 14. Ins changes only the shape; "1" then pushes the "4" to
  // position 6 and moves the cursor to column 15; the second Ins restores the normal shape. Four
  // keys give four sightings.
  int cursor = 4;  // on the fixed ":" -> moved on to 5
  edit(text, "?## ##", cursor, {kIns, "1", kIns, kEnter});
  const std::vector<CursorSeen> expected = {
      {5, 14, false, true}, {5, 14, true, true}, {5, 15, true, true}, {5, 15, false, true}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(console.cursor_visible());  // hidden again once the field ends
}

// The date-entry screen's six date fields.
Form date_form() {
  // Fields 1 to 3 are the first date and 4 to 6 the second, so a count of 3 edits a single date.
  // The limits are texts but type 3 compares them as numbers: "5 " lies within "1" to "12", which
  // a comparison of characters would deny.
  Form form;
  form.texts = {"3 ", "5 ", "1991", "3 ", "5 ", "1991"};
  form.rows = {11, 11, 11, 15, 15, 15};
  form.columns = {31, 41, 50, 31, 41, 50};
  form.masks = {"##", "##", "####", "##", "##", "####"};
  form.types = {3, 3, 3, 3, 3, 3};
  form.lows = {"1", "1", "1800", "1", "1", "1800"};
  form.highs = {"12", "31", "2200", "12", "31", "2200"};
  return form;
}

TEST_F(FormEditorTest, EnterGoesRoundTheFieldsAndYearsStartAtTheThirdDigit) {
  Form form = date_form();
  // Field 0 is before the first field, and editing begins on field 1.
  int field = 0, cursor = 1;
  // Month 12 passes, the day is left as it is, and "8", "4" replace the last two digits of 1991.
  // Enter on field 3 then wraps round because the count is 3, so F10 finds the editor on field 1.
  type({"1", "2", kEnter, kEnter, "8", "4", kEnter, F(10)});
  EXPECT_EQ(editor.edit_form(form, 3, field, cursor), F(10));
  EXPECT_EQ(form.texts[0], "12");
  EXPECT_EQ(form.texts[2], "1984");
  EXPECT_EQ(field, 1);
  const std::vector<CursorSeen> expected = {
      {11, 31, false, true}, {11, 32, false, true},  // month
      {11, 32, false, true},                         // Enter on the month's last digit
      {11, 41, false, true},                         // day
      {11, 52, false, true}, {11, 53, false, true},  // year, from its third digit
      {11, 53, false, true},                         // Enter
      {11, 31, false, true},                         // wrapped to the month
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(buzzes(), 0);
}

TEST_F(FormEditorTest, MonthOutOfRangeBuzzesAndKeepsTheField) {
  Form form = date_form();
  int field = 1, cursor = 1;
  // 13 is above the limit of 12, so both Enter and F10 are refused, with one buzz each. The cursor
  // is still on the second digit, hence Home before the month is retyped as 12. Enter then moves
  // to the day and F10 ends the form.
  type({"1", "3", kEnter, F(10), kHome, "1", "2", kEnter, F(10)});
  EXPECT_EQ(editor.edit_form(form, 3, field, cursor), F(10));
  EXPECT_EQ(form.texts[0], "12");
  EXPECT_EQ(field, 2);
  EXPECT_EQ(buzzes(), 2);
  // After each refusal the month is edited again, the cursor where it was.
  ASSERT_GE(seen.size(), 5u);
  EXPECT_EQ(seen[3], (CursorSeen{11, 32, false, true}));
  EXPECT_EQ(seen[4], (CursorSeen{11, 32, false, true}));
  EXPECT_EQ(seen.back(), (CursorSeen{11, 41, false, true}));
}

TEST_F(FormEditorTest, EscDoesNotLeaveWhileAnotherFieldFails) {
  Form form = date_form();
  // Leaving the form checks all its fields, not just the current one. Esc on the valid day
  // therefore buzzes and moves to the month; typing 9 there mends it, and the second Esc is
  // accepted.
  form.texts[0] = "0 ";  // below the month's limit
  int field = 2, cursor = 1;
  type({kEsc, "9", kEsc});
  EXPECT_EQ(editor.edit_form(form, 3, field, cursor), kEsc);
  EXPECT_EQ(form.texts[0], "9");
  EXPECT_EQ(field, 1);
  EXPECT_EQ(buzzes(), 1);
  EXPECT_EQ(seen[1], (CursorSeen{11, 31, false, true}));  // continued on the failing month
}

TEST_F(FormEditorTest, FormWithAFailingFieldNeverEndsOnItsOwn) {
  Form form = date_form();
  int field = 1, cursor = 1;
  // All three exit keys are refused because the month is 13. There is no limit on the number of
  // refusals: the editor asks for a fourth key, and only the empty script ends the call.
  type({"1", "3", kEsc, kEsc, F(10)});
  EXPECT_THROW(editor.edit_form(form, 3, field, cursor), ScriptExhausted);
  EXPECT_EQ(buzzes(), 3);
}

struct MoveCase {
  const char* what;
  int count, start_field;
  std::vector<std::string> keys;  // ending with the move under test
  int expect_field;
  int expect_col;  // column of the cursor on the field reached
};

// The expected column is the field's column plus the start position minus 1: 50 + 3 - 1 = 52 for a
// year. A move that finds no row keeps the cursor too: after "4" and Up the day is still at 41 + 1
// = 42.
TEST_F(FormEditorTest, CursorKeysMoveAcrossTheDateLayout) {
  // clang-format off
  const MoveCase cases[] = {
      {"Up from the top row keeps the field", 6, 2, {"4", kUp}, 2, 42},
      {"Down from the bottom row keeps the field", 6, 5, {kDown}, 5, 41},
      {"Down in one-date mode has no row below", 3, 1, {kDown}, 1, 31},
      {"Down to the same column of the end date", 6, 2, {kDown}, 5, 41},
      {"Down to the year of the end date", 6, 3, {kDown}, 6, 52},
      {"Up back to the month", 6, 4, {kUp}, 1, 31},
      {"PgDn to the bottom right", 6, 1, {kPgDn}, 6, 52},
      {"PgDn in one-date mode", 3, 1, {kPgDn}, 3, 52},
      {"PgUp to the top left", 6, 5, {kPgUp}, 1, 31},
      {"Enter wraps from the last field", 6, 6, {kEnter}, 1, 31},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    Form form = date_form();
    int field = c.start_field, cursor = 1;
    type(c.keys);
    // F10 only ends the form. The last sighting is taken just before it is read, so it shows where
    // the move under test led.
    type({F(10)});
    EXPECT_EQ(editor.edit_form(form, c.count, field, cursor), F(10));
    EXPECT_EQ(field, c.expect_field);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().col, c.expect_col);
  }
}

TEST_F(FormEditorTest, PageKeysPickTheCornerFieldsOfAnIrregularLayout) {
  // The International setup panel: no field stands on both the smallest row
  // and the smallest column, so PgUp takes the leftmost field of the top row
  // and PgDn the rightmost of the bottom row.
  Form form;
  // No types or limits are given, and F10 is still accepted.
  form.texts = {"+33:49", "- 84:21", "N", "-5"};
  form.rows = {18, 21, 18, 21};
  form.columns = {27, 26, 73, 51};
  form.masks = {"?## ##", "?### ##", "A", "....."};
  struct Case {
    int start;
    std::string key;
    int field;
  };
  // From field 3 at column 73 nothing on row 21 starts beneath it, so Down takes the nearer start,
  // 51 rather than 26. Up from field 2 finds column 27 within its own columns 26 to 32.
  const Case cases[] = {{3, kPgUp, 1}, {1, kPgDn, 4}, {3, kDown, 4}, {4, kUp, 3}, {2, kUp, 1}};
  for (const auto& c : cases) {
    int field = c.start, cursor = 1;
    type({c.key, F(10)});
    EXPECT_EQ(editor.edit_form(form, 4, field, cursor), F(10));
    EXPECT_EQ(field, c.field) << "from " << c.start;
  }
}

TEST_F(FormEditorTest, UpAndDownPreferAFieldWithinTheColumnsThenTheNearest) {
  Form form;
  form.texts = {"", "", "", "", ""};
  form.rows = {5, 8, 8, 12, 12};
  form.columns = {10, 9, 14, 30, 16};
  form.masks = {"#####", "##", "##", "##", "##"};
  // Field 3 starts within field 1's columns 10-14 and wins over the nearer
  // field 2; from field 3 no field of row 12 starts within 14-15, so the
  // nearest start (16) is taken; rows 9-11 are empty and passed over.
  int field = 1, cursor = 1;
  // The first Down chooses between the starts 9 and 14 and the second between 30 and 16; F1 ends
  // the form on field 5.
  type({kDown, kDown, F(1)});
  EXPECT_EQ(editor.edit_form(form, 5, field, cursor), F(1));
  EXPECT_EQ(field, 5);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].row, 8);
  EXPECT_EQ(seen[1].col, 15);  // field 3 starts at position 3, clamped to its last (2)
  EXPECT_EQ(seen[2].row, 12);
  EXPECT_EQ(seen[2].col, 16);
}

TEST_F(FormEditorTest, SkippedFieldsAreNeverEntered) {
  Form form;
  form.texts = {"a", "b", "c", "d"};
  // Row 0 takes field 2 out and the empty mask takes field 3 out. Starting on field 2 therefore
  // leads to field 4 at column 30, and Enter wraps from there to field 1.
  form.rows = {3, 0, 3, 3};
  form.columns = {1, 10, 20, 30};
  form.masks = {"?", "?", "", "?"};
  int field = 2, cursor = 1;  // starts past the skipped field 2 ...
  type({kEnter, F(2)});       // ... and Enter passes over field 3
  EXPECT_EQ(editor.edit_form(form, 4, field, cursor), F(2));
  EXPECT_EQ(field, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].col, 30);
  EXPECT_EQ(seen[1].col, 1);
}

// on_edit sees the live text of the field being edited, on entering it and
// after every key, before the editor waits again; a mask it empties takes
// the field out of the form at once.
TEST_F(FormEditorTest, OnEditSeesEachKeyAndMaySkipAnotherField) {
  Form form;
  form.texts = {"-5", "", "x"};
  form.rows = {3, 3, 3};
  form.columns = {1, 10, 20};
  form.masks = {"..", "???", "?"};
  std::vector<std::string> edits;
  // The hook gets the field number from 1 and the text padded to its mask, so an empty field 2
  // arrives as three blanks. It changes the form while it is being edited, so the next move has to
  // use the masks as they are then.
  form.on_edit = [&](int field, const std::string& text) {
    edits.push_back(std::to_string(field) + ":" + text);
    // A name in field 2 takes field 3 out of the form.
    if (field == 2) form.masks[2] = text.find_first_not_of(' ') == std::string::npos ? "?" : "";
  };
  int field = 1, cursor = 1;
  type({"0", kEnter, "a", kEnter, F(10)});
  EXPECT_EQ(editor.edit_form(form, 3, field, cursor), F(10));
  // Enter itself causes no call; entering the next field does. The last entry is field 1 being
  // entered again after field 3 dropped out.
  EXPECT_EQ(edits, (std::vector<std::string>{"1:-5", "1:05", "2:   ", "2:a  ", "1:05"}));
  EXPECT_EQ(form.texts[0], "05");
  EXPECT_EQ(field, 1) << "Enter from field 2 went past the emptied field 3";
  // The editor calls no on_edit of an earlier form afterwards.
  edits.clear();
  std::string text = "z";
  int at = 1;
  edit(text, "?", at, {"y", kEnter});
  EXPECT_TRUE(edits.empty());
}

TEST_F(FormEditorTest, SetupFormKeepsTheColonAndUpperCasesTheAnswer) {
  Form form;
  form.texts = {"+33:49", "- 84:21", "N"};
  form.rows = {16, 18, 21};
  form.columns = {42, 42, 42};
  form.masks = {"?## ##", "?### ##", "A"};
  int field = 1, cursor = 1;
  // "4", "0", "3", "0" run across the colon without a key for it. In "- 84:21" Ctrl+Right jumps
  // past the blank to position 3, so the two sevens replace 84 and leave the sign and 21 alone.
  type({"+", "4", "0", "3", "0", kEnter, kCtrlRight, "7", "7", kEnter, "y", F(10)});
  EXPECT_EQ(editor.edit_form(form, 3, field, cursor), F(10));
  EXPECT_EQ(form.texts[0], "+40:30");
  EXPECT_EQ(form.texts[1], "- 77:21");
  EXPECT_EQ(form.texts[2], "Y");
  EXPECT_EQ(screen_text(0, 16, 42, 6), "+40:30");
  EXPECT_EQ(screen_text(0, 18, 42, 7), "- 77:21");
}

TEST_F(FormEditorTest, InsertModeLastsAcrossFieldsFormsAndEditors) {
  Form form = date_form();
  form.texts[0] = "2 ";
  int field = 1, cursor = 1;
  // Ins is pressed once, in the month. The day shows that it still holds in the next field: "2"
  // goes before the "5" and gives 25, where overtyping would give "2".
  type({kIns, "1", kEnter, "2", F(10)});
  editor.edit_form(form, 3, field, cursor);
  EXPECT_EQ(form.texts[0], "12");  // "1" inserted before the "2"
  EXPECT_EQ(form.texts[1], "25");
  EXPECT_TRUE(mode.insert);

  // The second editor shares only the mode object and the devices with the first, so insert mode
  // must live in the mode, not in the editor.
  FormEditor another{screen, console, keyboard, mode, shapes};
  Form second = date_form();
  field = 2;
  cursor = 1;
  seen.clear();
  type({"1", F(10)});
  another.edit_form(second, 3, field, cursor);
  EXPECT_EQ(second.texts[1], "15");
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.front().insert_shape);
}

TEST_F(FormEditorTest, FormWithNothingToEditReturnsAtOnce) {
  Form form;
  form.texts = {"x"};
  form.rows = {0};
  int field = 0, cursor = 1;
  // No keys are queued here, so any attempt to read one would throw.
  EXPECT_EQ(editor.edit_form(form, 1, field, cursor), "");
  EXPECT_EQ(editor.edit_form(form, 0, field, cursor), "");
  // A count beyond the lists only covers the fields that exist.
  Form short_lists;
  short_lists.texts = {"5"};
  short_lists.rows = {2};
  short_lists.columns = {2};
  short_lists.masks = {"#"};
  type({kDown, F(3)});
  EXPECT_EQ(editor.edit_form(short_lists, 9, field, cursor), F(3));
  EXPECT_EQ(field, 1);
  // Just the two keys of the last call were read, which confirms that the two calls before it
  // returned without waiting.
  EXPECT_EQ(script.reads(), 2);
}

struct CheckCase {
  int type;
  std::string text, low, high;
  bool passes;
};

// Type 0 accepts anything and type 1 anything but an empty text. Type 2 compares characters with
// both limits included, so "a" lies above "Z". Type 3 compares numbers: "7abc" counts as 7, while
// 12.5 keeps its fraction and exceeds 12.
TEST(FieldChecks, EachTypeAgainstItsLimits) {
  // clang-format off
  const CheckCase cases[] = {
      {0, "", "1", "2", true},          {1, "", "", "", false},
      {1, "x", "", "", true},           {2, "M", "A", "Z", true},
      {2, "a", "A", "Z", false},        {2, "AB", "AB", "AC", true},
      {3, "12", "1", "12", true},       {3, "13", "1", "12", false},
      {3, "", "1", "12", false},        {3, "0", "1", "12", false},
      {3, "5 ", "1", "12", true},       {3, "7abc", "1", "12", true},
      {3, "-12", "-12", "12", true},    {3, "12.5", "-12", "12", false},
      {3, "1799", "1800", "2200", false},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(field_passes(c.type, c.text, c.low, c.high), c.passes)
        << c.type << " '" << c.text << "' " << c.low << ".." << c.high;
}

}  // namespace
}  // namespace varnel
