#pragma once
// The IBM PC character set (code page 437) as the terminal shows it.
//
// Every one of the 256 codes has a glyph: the control codes 01h-1Fh and 7Fh
// show as the PC's symbols (☺ ☻ ♥ ... ⌂), 0 shows as a blank, the upper half
// holds the accented letters, box drawing, blocks and mathematical signs.

#include <cstdint>
#include <optional>

namespace varnel {

// The Unicode character that shows code on screen.
char32_t cp437_to_unicode(std::uint8_t code);

// The code whose glyph is ch, if the set has one. A blank maps to 20h (code 0
// shows as a blank too, but is never what a typed blank means).
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// Box-drawing, block and shade characters (B0h-DFh, plus ■ FEh): the ones a
// terminal without Unicode must draw with ASCII look-alikes.
bool cp437_is_line_or_block(std::uint8_t code);

// A printable ASCII character that stands for code where Unicode cannot be
// shown: "+" for corners, "-" and "=" for horizontals, "|" for verticals, "#"
// for blocks, the base letter for accented letters, "." for dots, "?" when
// nothing looks alike.
char cp437_ascii_lookalike(std::uint8_t code);

}  // namespace varnel
