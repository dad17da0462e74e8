#pragma once
// How a terminal shows the screen: the glyph of each character code, the
// style of each attribute byte and the message shown while the terminal is
// too small. Pure functions, tested without a terminal.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnel {

// ---------------------------------------------------------------- glyphs

// The character each of the 256 codes is drawn with. In a UTF-8 locale
// every code gets its own glyph. Otherwise box, block and shade characters
// become ASCII look-alikes, and any other non-ASCII glyph is kept only if
// representable(glyph) says the locale can show it.
std::array<char32_t, 256> glyph_table(bool utf8_locale,
                                      const std::function<bool(char32_t)>& representable);

// --------------------------------------------------------------- colours

enum class ColourDepth { Monochrome, Eight, Sixteen };

// How one attribute byte is shown. Colours are the terminal's numbers
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8-15 their bright forms); -1 on a monochrome terminal.
struct CellStyle {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool invisible = false;
  bool operator==(const CellStyle&) const = default;
};

// The terminal colour of PC colour 0-15 (blue 1, green 2, cyan 3, red 4,
// magenta 5, brown 6, light grey 7, and 8-15 bright).
int terminal_colour(int pc_colour);

// Bits 0-3 foreground, 4-6 background, 7 blink. With sixteen colours the
// bright foregrounds are colours 8-15; with eight they are bold. Without
// colours: intensity is bold, a lit background (or 70h) is reverse, 01h is
// underline (the monochrome adapter's rules) and a black-on-black cell is
// invisible.
CellStyle cell_style(std::uint8_t attribute, ColourDepth depth);

// ------------------------------------------------------- too-small screen

// The screen's size: one page of the video memory.
inline constexpr int kNeededColumns = 80;
inline constexpr int kNeededRows = 25;

// The lines of the message shown while the terminal is smaller than the
// screen, each at most columns wide (words wrapped, a longer word cut).
std::vector<std::string> too_small_message(int columns, int rows);

}  // namespace varnel
