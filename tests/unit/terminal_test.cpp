// The parts of the terminal that need no terminal: glyphs, colours, key
// decoding and the too-small message.

#include "terminal/terminal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "platform/key_decoding.h"
#include "text/cp437.h"

namespace varnel {
namespace {

using namespace std::string_literals;

// ------------------------------------------------------------- CP437

TEST(Cp437, EveryCodeHasItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  // Code 0 is left out because it shows a space just as 20h does: its glyph would count as a
  // duplicate and would map back to 20h.
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "duplicate glyph at " << code;
    const auto back = unicode_to_cp437(glyph);
    // The check is fatal so that an empty optional is not dereferenced on the next line.
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(cp437_to_unicode(0), U' ');
}

TEST(Cp437, KnownGlyphs) {
  // clang-format off
  const std::pair<int, char32_t> known[] = {
      {0x01, U'☺'}, {0x02, U'☻'}, {0x03, U'♥'}, {0x0D, U'♪'}, {0x1F, U'▼'}, {0x41, U'A'},
      {0x7F, U'⌂'}, {0x82, U'é'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xC4, U'─'},
      {0xC9, U'╔'}, {0xCD, U'═'}, {0xD5, U'╒'}, {0xD6, U'╓'}, {0xDA, U'┌'}, {0xDB, U'█'},
      {0xE1, U'ß'}, {0xF8, U'°'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  // clang-format on
  for (auto [code, glyph] : known) {
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(code)), glyph) << std::hex << code;
  }
  EXPECT_EQ(unicode_to_cp437(U' '), 0x20);
  // A character outside the code page gives an empty optional rather than a substitute, so the
  // caller has to choose the fallback.
  EXPECT_FALSE(unicode_to_cp437(U'\u4E00').has_value());
  EXPECT_FALSE(unicode_to_cp437(U'€').has_value());
}

// Each look-alike must be printable ASCII, and the codes 20h to 7Eh must stand for themselves.
// Only the line and block codes go on to the comparison by glyph.
TEST(Cp437, AsciiLookAlikesFollowTheLines) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const char look = cp437_ascii_lookalike(byte);
    EXPECT_TRUE(look >= 0x20 && look < 0x7F) << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(look, code);
    }
    if (!cp437_is_line_or_block(byte)) continue;
    const char32_t glyph = cp437_to_unicode(byte);
    // The plus sign covers what the tests below leave over: corners, joins and crossings, so C9h
    // (╔) expects '+'. The block test is a range of code points, ▀ (U+2580) to ▓ (U+2593), which
    // takes in █ (U+2588); ■ lies outside it and is named separately.
    char expected = '+';
    if (glyph == U'─') expected = '-';
    if (glyph == U'═') expected = '=';
    if (glyph == U'│' || glyph == U'║') expected = '|';
    if ((glyph >= U'▀' && glyph <= U'▓') || glyph == U'■') expected = '#';
    EXPECT_EQ(look, expected) << std::hex << code;
  }
}

TEST(GlyphTable, Utf8ShowsEveryGlyph) {
  const auto glyphs = glyph_table(true, nullptr);
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(glyphs[code], cp437_to_unicode(static_cast<std::uint8_t>(code)));
  }
}

// The function passed in says whether the locale can show a character. A glyph it refuses is
// replaced by its ASCII look-alike: FAh is · (U+00B7) and stays, while F9h is ∙ (U+2219), above
// FFh, and becomes a full stop.
TEST(GlyphTable, OtherLocalesFallBackToAscii) {
  // A Latin-1 locale keeps é and · but not the box drawing or ☺.
  const auto latin1 = glyph_table(false, [](char32_t ch) { return ch <= 0xFF; });
  EXPECT_EQ(latin1[0x82], U'é');
  EXPECT_EQ(latin1[0xFA], U'·');
  EXPECT_EQ(latin1[0xC9], U'+');
  EXPECT_EQ(latin1[0xC4], U'-');
  EXPECT_EQ(latin1[0xBA], U'|');
  EXPECT_EQ(latin1[0xDB], U'#');
  EXPECT_EQ(latin1[0x01], U'o');
  EXPECT_EQ(latin1[0xF9], U'.');

  // Plain ASCII: nothing above 7Eh is left.
  const auto ascii = glyph_table(false, [](char32_t) { return false; });
  for (int code = 0; code < 256; ++code) {
    EXPECT_TRUE(ascii[code] >= 0x20 && ascii[code] < 0x7F) << code;
  }
  EXPECT_EQ(ascii['A'], U'A');
  EXPECT_EQ(ascii[0], U' ');
}

// ----------------------------------------------------------- colours

TEST(Colours, PcColoursToTerminalColours) {
  // The PC counts blue as 1 and red as 4, the terminal the other way round, so bits 0 and 2 change
  // places while green (2) and brightness (8) stay. Yellow, 14 = 1110b, becomes 1011b = 11, and
  // cyan, 3 = 011b, becomes 110b = 6.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(terminal_colour(pc), expected[pc]) << pc;
}

struct StyleCase {
  std::uint8_t attribute;
  ColourDepth depth;
  CellStyle expected;
};

// The low four bits of an attribute are the foreground, the next three the background, and bit 7
// is blink. 9Fh gives foreground 15, background 1, which is 4 on the terminal, and blink. With
// eight colours the brightness bit turns into bold: in 1Eh, 14 maps to 11, shown as 3 in bold.
TEST(Colours, AttributeBytesToStyles) {
  auto style = [](int fg, int bg, bool bold = false, bool blink = false) {
    CellStyle s;
    s.fg = fg;
    s.bg = bg;
    s.bold = bold;
    s.blink = blink;
    return s;
  };
  // Foreground and background keep the defaults of CellStyle, and the comparison covers them too,
  // so a monochrome style must not set a colour. The attribute shows through reverse (70h),
  // underline (01h) or invisible (00h) instead.
  auto mono = [](bool bold, bool reverse, bool underline = false, bool invisible = false,
                 bool blink = false) {
    CellStyle s;
    s.bold = bold;
    s.reverse = reverse;
    s.underline = underline;
    s.invisible = invisible;
    s.blink = blink;
    return s;
  };
  // clang-format off
  const StyleCase cases[] = {
      {0x07, ColourDepth::Sixteen, style(7, 0)},
      {0x1E, ColourDepth::Sixteen, style(11, 4)},          // yellow on blue
      {0x74, ColourDepth::Sixteen, style(1, 7)},           // red on light grey
      {0x9F, ColourDepth::Sixteen, style(15, 4, false, true)},
      {0x1E, ColourDepth::Eight, style(3, 4, true)},       // bright by bold
      {0x0B, ColourDepth::Eight, style(6, 0, true)},
      {0x02, ColourDepth::Eight, style(2, 0)},
      {0x07, ColourDepth::Monochrome, mono(false, false)},
      {0x0F, ColourDepth::Monochrome, mono(true, false)},
      {0x70, ColourDepth::Monochrome, mono(false, true)},
      {0x78, ColourDepth::Monochrome, mono(true, true)},
      {0x01, ColourDepth::Monochrome, mono(false, false, true)},
      {0x00, ColourDepth::Monochrome, mono(false, false, false, true)},
      {0x8F, ColourDepth::Monochrome, mono(true, false, false, false, true)},
  };
  // clang-format on
  for (const StyleCase& c : cases) {
    // Streamed as it is, the attribute byte would print as a character, hence the cast to int.
    EXPECT_EQ(cell_style(c.attribute, c.depth), c.expected)
        << "attribute " << int(c.attribute) << " depth " << int(c.depth);
  }
}

TEST(Colours, EveryAttributeGivesAValidColour) {
  for (int attribute = 0; attribute < 256; ++attribute) {
    const CellStyle sixteen =
        cell_style(static_cast<std::uint8_t>(attribute), ColourDepth::Sixteen);
    // The background stays below 8 because bit 7 of the attribute means blink, not a bright
    // background. Bold must stay off at this depth, since the colour numbers 8 to 15 already carry
    // the brightness.
    EXPECT_TRUE(sixteen.fg >= 0 && sixteen.fg < 16 && sixteen.bg >= 0 && sixteen.bg < 8);
    EXPECT_FALSE(sixteen.bold);
    const CellStyle eight = cell_style(static_cast<std::uint8_t>(attribute), ColourDepth::Eight);
    EXPECT_TRUE(eight.fg >= 0 && eight.fg < 8 && eight.bg >= 0 && eight.bg < 8);
    EXPECT_EQ(eight.blink, attribute >= 0x80);
  }
}

// -------------------------------------------------------------- keys

TEST(Keys, NamesTheLibraryDecodes) {
  // clang-format off
  const std::pair<const char*, std::string> cases[] = {
      {"KEY_F(1)", keys::kF1},   {"KEY_F(2)", keys::kF2},    {"KEY_F(10)", keys::kF10},
      {"KEY_F(11)", function_key(11)}, {"KEY_F(12)", function_key(12)},  {"KEY_UP", keys::kUp},
      {"KEY_DOWN", keys::kDown},   {"KEY_LEFT", keys::kLeft},    {"KEY_RIGHT", keys::kRight},
      {"KEY_HOME", keys::kHome},   {"KEY_END", keys::kEnd},     {"KEY_PPAGE", keys::kPgUp},
      {"KEY_NPAGE", keys::kPgDn},  {"KEY_IC", keys::kIns},      {"KEY_DC", keys::kDel},
      {"kLFT5", keys::kCtrlLeft},     {"kRIT5", keys::kCtrlRight},      {"kEND5", keys::kCtrlEnd},
      {"KEY_A1", keys::kHome},     {"KEY_C3", keys::kPgDn},      {"KEY_ENTER", "\r"},
      {"KEY_BACKSPACE", "\b"}, {"KEY_MOUSE", ""},        {"KEY_RESIZE", ""},
      {"KEY_F(13)", ""},       {"KEY_F(0)", ""},         {"KEY_F(", ""},
      {"KEY_F(1x)", ""},       {"KEY_F(123)", ""},       {"kLFT3", ""},
      {"", ""},
  };
  // clang-format on
  for (const auto& [name, key] : cases) EXPECT_EQ(key_string_for_name(name), key) << name;
}

// Keys come out as code page 437 bytes, so é gives 82h. Carriage return and line feed both give
// "\r", and 8 and 127 both give "\b", so callers need to know one form of each. A character
// without a key gives an empty string.
TEST(Keys, TypedCharacters) {
  // clang-format off
  const std::pair<char32_t, std::string> cases[] = {
      {U'\r', "\r"},    {U'\n', "\r"}, {8, "\b"},   {127, "\b"},  {U'\t', "\t"},
      {27, "\x1b"},     {U'a', "a"},   {U'+', "+"}, {U'Y', "Y"},  {3, "\x03"},
      {0, ""},          {U'é', "\x82"}, {U'°', "\xF8"},
      {U'→', ""},       // shares its glyph with Ctrl+Z: not a control key
      {0x85, ""},       // a C1 control
      {U'\u4E00', ""},
  };
  // clang-format on
  for (const auto& [ch, key] : cases) {
    EXPECT_EQ(key_string_for_char(ch), key) << static_cast<unsigned long>(ch);
  }
}

// The input starts after the Esc, and the consumed count leaves the Esc out as well: "[1;5D" is
// five characters and gives 5.
struct EscapeCase {
  std::u32string following;
  std::string key;
  std::size_t consumed;
};

// The key and the count are read together. An Esc key with 0 consumed leaves what follows to be
// decoded afresh, as with "-". An empty key with a count above 0 means a sequence swallowed
// without effect, so that its tail does not arrive as typed characters: "[1;2A" drops all 5. In
// "5x" only the 5 belongs to the Alt key, so the count is 1.
TEST(Keys, WhatFollowsAnEscape) {
  // clang-format off
  const EscapeCase cases[] = {
      {U"", "\x1b", 0},          // Esc alone
      {U"1", keys::kF1, 1},        // Alt+1 = F1
      {U"9", keys::kF9, 1},
      {U"0", keys::kF10, 1},        // Alt+0 = F10
      {U"5x", keys::kF5, 1},       // the x is a key of its own
      {U"x", extended_key(45), 1},        // Alt+X: the PC's extended key, not an Esc
      {U"a", extended_key(30), 1},
      {U"Q", extended_key(16), 1},
      {U"m", extended_key(50), 1},
      {U"-", "\x1b", 0},        // Alt with a sign: Esc, then the sign
      {U"\x1b", "\x1b", 0},      // two Escs
      {U"O", extended_key(24), 1},        // Alt+O
      {U"OP", keys::kF1, 2},
      {U"OS", keys::kF4, 2},
      {U"OA", keys::kUp, 2},
      {U"[A", keys::kUp, 2},
      {U"[D", keys::kLeft, 2},
      {U"[1;5D", keys::kCtrlLeft, 5},
      {U"[1;5C", keys::kCtrlRight, 5},
      {U"[1;5F", keys::kCtrlEnd, 5},
      {U"[4;5~", keys::kCtrlEnd, 5},
      {U"[3~", keys::kDel, 3},
      {U"[2~", keys::kIns, 3},
      {U"[5~q", keys::kPgUp, 3},
      {U"[15~", keys::kF5, 4},
      {U"[21~", keys::kF10, 4},
      {U"[[A", keys::kF1, 3},      // the Linux console's F1
      {U"[1;2A", "", 5},         // Shift+Up: not a key here, dropped whole
      {U"[<0;10;5M", "", 9},     // a mouse report
      {U"[12", "", 3},           // cut short
      {U"[1;5", "", 4},
      {U"[2;5~", "", 5},
      {U"[99~", "", 4},
      {U"[1;;5D", "", 6},
      {U"[ q", "", 3},           // with an intermediate byte
      {U"[\x1b", "", 1},         // broken: the second Esc is read again
  };
  // clang-format on
  for (const EscapeCase& c : cases) {
    const EscapeKey got = decode_escape(c.following);
    std::string printable;
    // Control characters are shown as a caret so that a failure message does not send a raw Esc to
    // the terminal that prints it.
    for (char32_t ch : c.following) printable += ch < 0x20 ? '^' : static_cast<char>(ch);
    EXPECT_EQ(got.key, c.key) << "Esc " << printable;
    EXPECT_EQ(got.consumed, c.consumed) << "Esc " << printable;
  }
}

// Every short input over the characters that make up sequences: nothing is
// consumed beyond the input and every key is a well-formed key string.
TEST(Keys, EscapeDecodingStaysInsideAnyInput) {
  // The 18 characters give 18 x 18 x 18 x 18 = 104976 inputs of four characters. Those of three
  // are checked inside the same loops, once for each fourth character.
  const std::u32string alphabet = U"[O01579;~<ADFPZMx\x1b";
  std::u32string input;
  // A fatal assertion leaves only this lambda, not the test, so the loops go on after a failure.
  // The lambda must return nothing for such assertions to compile.
  auto check = [&]() {
    const EscapeKey got = decode_escape(input);
    ASSERT_LE(got.consumed, input.size());
    // Four forms are allowed: no key, a lone Esc, a carriage return, or an extended key of two
    // bytes whose first is zero.
    const bool well_formed = got.key.empty() || got.key == "\x1b" ||
                             (got.key.size() == 2 && got.key[0] == '\0') || got.key == "\r";
    ASSERT_TRUE(well_formed);
    // A key made from the input must consume at least one character, or the same characters would
    // be read again as further keys. Esc is exempt, because it may stand alone with 0 consumed.
    if (!got.key.empty() && got.key != "\x1b") {
      ASSERT_GT(got.consumed, 0u);
    }
  };
  for (char32_t a : alphabet) {
    for (char32_t b : alphabet) {
      for (char32_t c : alphabet) {
        for (char32_t d : alphabet) {
          input = {a, b, c, d};
          check();
          input = {a, b, c};
          check();
        }
      }
    }
  }
}

// ------------------------------------------------------- too small

TEST(TooSmall, MessageSaysWhatIsNeededAndWhatThereIs) {
  // One row short of 25 is enough to need the message. Its first line has 66 characters and so
  // fits in 80 columns unbroken.
  const auto lines = too_small_message(80, 24);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "VARNEL needs a terminal of at least 80 x 25 (this one is 80 x 24).");
  EXPECT_EQ(lines[1], "Please enlarge the window.");
}

TEST(TooSmall, NarrowTerminalsGetWrappedLines) {
  // Widths of 0 and below count as 1, so even then the wrapping must end and give lines of one
  // character.
  for (int columns : {40, 17, 9, 1, 0, -5}) {
    const auto lines = too_small_message(columns, 10);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(std::max(columns, 1))) << columns;
      EXPECT_FALSE(line.empty());
      joined += line;
    }
    // Joining the lines without a separator restores a word that was cut: at one column "Please"
    // is spread over six lines, yet is found here.
    EXPECT_NE(joined.find("Please"), std::string::npos) << columns;
  }
  const auto lines = too_small_message(40, 20);
  ASSERT_GE(lines.size(), 3u);
  // This line has exactly 40 characters, so it fills the width and "25" starts the next one. The
  // request to enlarge the window begins a line of its own and is not run on after the first
  // sentence.
  EXPECT_EQ(lines[0], "VARNEL needs a terminal of at least 80 x");
  EXPECT_EQ(lines.back(), "Please enlarge the window.");
}

// A pipe takes the place of the keyboard: its read end is the input, and its write end is the side
// that can go away.
TEST(Hangup, AnInputWhoseOtherEndHasGoneIsHungUp) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_FALSE(input_hung_up(ends[0])) << "a writer is still there, no key yet";
  ASSERT_EQ(write(ends[1], "x", 1), 1);
  EXPECT_FALSE(input_hung_up(ends[0])) << "a key waiting";
  // This was the only write end, so no more input can come. The "x" is still unread, which shows
  // that waiting input does not hide the hang-up.
  close(ends[1]);
  EXPECT_TRUE(input_hung_up(ends[0])) << "the writer has gone";
  close(ends[0]);
  // The number no longer names an open descriptor. Nothing may open one between the close and this
  // check, since the system could hand out the same number again.
  EXPECT_TRUE(input_hung_up(ends[0])) << "a closed descriptor";
}

}  // namespace
}  // namespace varnel
