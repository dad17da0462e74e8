#include "present/chart_terminal.h"

#include <array>
#include <optional>

#include "platform/terminal_look.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace varnel::chart {
namespace {

// The tones in the order of ToneMap: daylight, twilight, darkness, the Moon
// over twilight in blues (and cyans), over darkness in greys, so the two
// stay apart.
constexpr ToneMap<int> k256Colours{222, 25, 17, 67, 110, 153, 242, 248, 255};
constexpr ToneMap<int> k16Colours{11, 4, 0, 12, 6, 14, 8, 7, 15};
constexpr std::array<char32_t, kShadeCount> kShades{U' ', U'░', U'▒', U'█'};
constexpr int kBright = 8;

struct InkStyle {
  int fg;
  bool bold;
};

InkStyle ink_style(Ink ink) {
  switch (ink) {
    case Ink::kTitle:
      return {15, true};
    case Ink::kAxis:
      return {7, false};
    case Ink::kMonth:
      return {15, false};
    case Ink::kToday:
      return {9, true};
    case Ink::kClockChange:
      return {13, true};
    case Ink::kText:
      break;
  }
  return {7, false};
}

// SGR for a colour number: the classic codes for 0-15 (every terminal of
// sixteen colours has them), 38;5 / 48;5 for the rest. With eight colours
// a bright foreground is bold (its caller says so) in the dark colour.
void append_colour(std::string& out, int colour, bool background, TerminalColours colours) {
  if (colours == TerminalColours::k256) {
    out += background ? "48;5;" : "38;5;";
    out += std::to_string(colour);
  } else if (colours == TerminalColours::kEight || colour < kBright) {
    out += std::to_string((background ? 40 : 30) + colour % kBright);
  } else {
    out += std::to_string((background ? 100 : 90) + colour - kBright);
  }
}

// The character shown for ch: itself in UTF-8 (and in ASCII), else the
// look-alike the screens show for it where the locale is not UTF-8.
char32_t shown(char32_t ch, bool utf8) {
  if (utf8 || ch < 0x80) return ch;
  static const std::array<char32_t, 256> kLookalikes = glyph_table(false, {});
  const std::optional<std::uint8_t> code = unicode_to_cp437(ch);
  return code ? kLookalikes[*code] : U'?';
}

// The SGR parameters and the glyph of a plot cell in colour.
char32_t band_cell(const GridCell& cell, TerminalColours colours, std::string& wanted) {
  const int top = tone_colour(cell.top, colours), bottom = tone_colour(cell.bottom, colours);
  if (colours != TerminalColours::kEight) {
    append_colour(wanted, top, false, colours);
    wanted += ';';
    append_colour(wanted, bottom, true, colours);
    return U'▀';
  }
  static constexpr std::array<char32_t, 3> kGlyphs{U'▀', U'▄', U'█'};
  const HalfBlock block = dark_background_half_block(top, bottom);
  if (block.foreground >= kBright) wanted += "1;";
  append_colour(wanted, block.foreground, false, colours);
  wanted += ';';
  append_colour(wanted, block.background, true, colours);
  return kGlyphs[static_cast<std::size_t>(block.glyph)];
}

}  // namespace

int tone_colour(Tone tone, TerminalColours colours) {
  return tone_entry(colours == TerminalColours::k256 ? k256Colours : k16Colours, tone);
}

std::string render_terminal(const ChartGrid& grid, TerminalColours colours, bool utf8) {
  std::string out;
  out.reserve(static_cast<std::size_t>(grid.width()) * static_cast<std::size_t>(grid.height()) *
              16);
  const bool mono = colours == TerminalColours::kMonochrome;
  for (int row = 0; row < grid.height(); ++row) {
    std::string current;  // the SGR parameters in effect on this line
    std::string line;
    int last_used = -1;  // trailing plain blanks are left off
    for (int col = 0; col < grid.width(); ++col) {
      const GridCell& cell = grid.at(row, col);
      if (cell.band || cell.ch != U' ') last_used = col;
    }
    for (int col = 0; col <= last_used; ++col) {
      const GridCell& cell = grid.at(row, col);
      if (mono) {
        const char32_t glyph =
            cell.band ? kShades[static_cast<std::size_t>(cell_shade(cell.top, cell.bottom))]
                      : cell.ch;
        append_utf8(line, shown(glyph, utf8));
        continue;
      }
      std::string wanted;
      char32_t glyph = cell.ch;
      if (cell.band) {
        glyph = band_cell(cell, colours, wanted);
      } else {
        const InkStyle style = ink_style(cell.ink);
        if (style.bold || (colours == TerminalColours::kEight && style.fg >= kBright)) {
          wanted += "1;";
        }
        append_colour(wanted, style.fg, false, colours);
      }
      if (wanted != current) {
        line += "\x1b[0;" + wanted + "m";
        current = wanted;
      }
      append_utf8(line, shown(glyph, utf8));
    }
    if (!current.empty()) line += "\x1b[0m";
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace varnel::chart
