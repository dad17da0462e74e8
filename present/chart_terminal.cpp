#include "present/chart_terminal.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text/utf8.h"

namespace varnel::chart {
namespace {

// Palettes: daylight, twilight, darkness, then the Moon's three levels over
// twilight and over darkness.
struct Palette {
  int daylight, twilight, darkness;
  std::array<int, kMoonLevels> moon_twilight, moon_darkness;
};
constexpr Palette k256Palette{222, 25, 17, {67, 110, 153}, {242, 248, 255}};
// Sixteen colours: the Moon over twilight in blues and cyans, over darkness
// in greys, so the two stay apart as in the 256-colour palette.
constexpr Palette k16Palette{11, 4, 0, {12, 6, 14}, {8, 7, 15}};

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
// sixteen colours has them), 38;5 / 48;5 for the rest.
void append_colour(std::string& out, int colour, bool background, TerminalColours colours) {
  if (colours == TerminalColours::k256) {
    out += background ? "48;5;" : "38;5;";
    out += std::to_string(colour);
  } else if (colour < 8) {
    out += std::to_string((background ? 40 : 30) + colour);
  } else {
    out += std::to_string((background ? 100 : 90) + colour - 8);
  }
}

// The shade character of a cell in monochrome: the darker of its halves,
// so a thin band of night still shows.
char32_t mono_shade(const GridCell& cell) {
  auto weight = [](Tone t) {
    if (t.sky == Sky::kDaylight) return 0;
    if (t.moon != 0) return 2;
    return t.sky == Sky::kTwilight ? 1 : 3;
  };
  static constexpr std::array<char32_t, 4> kShades{U' ', U'░', U'▒', U'█'};
  const int w = std::max(weight(cell.top), weight(cell.bottom));
  return kShades[static_cast<std::size_t>(w)];
}

}  // namespace

TerminalColours terminal_colours(bool output_is_terminal, const char* no_color, const char* term,
                                 const char* colorterm) {
  if (!output_is_terminal) return TerminalColours::kMonochrome;
  if (no_color != nullptr && *no_color != '\0') return TerminalColours::kMonochrome;
  const std::string_view type = term == nullptr ? "" : term;
  if (type.empty() || type == "dumb") return TerminalColours::kMonochrome;
  const std::string_view truecolour = colorterm == nullptr ? "" : colorterm;
  if (type.find("256color") != std::string_view::npos || truecolour == "truecolor" ||
      truecolour == "24bit") {
    return TerminalColours::k256;
  }
  return TerminalColours::kSixteen;
}

int tone_colour(Tone tone, TerminalColours colours) {
  const Palette& p = colours == TerminalColours::k256 ? k256Palette : k16Palette;
  if (tone.sky == Sky::kDaylight) return p.daylight;
  if (tone.moon != 0) {
    const auto level = static_cast<std::size_t>(tone.moon - 1);
    return tone.sky == Sky::kTwilight ? p.moon_twilight[level] : p.moon_darkness[level];
  }
  return tone.sky == Sky::kTwilight ? p.twilight : p.darkness;
}

std::string render_terminal(const ChartGrid& grid, TerminalColours colours) {
  std::string out;
  out.reserve(static_cast<std::size_t>(grid.width() * grid.height() * 16));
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
        append_utf8(line, cell.band ? mono_shade(cell) : cell.ch);
        continue;
      }
      std::string wanted;
      char32_t glyph = cell.ch;
      if (cell.band) {
        append_colour(wanted, tone_colour(cell.top, colours), false, colours);
        wanted += ';';
        append_colour(wanted, tone_colour(cell.bottom, colours), true, colours);
        glyph = U'▀';
      } else {
        const InkStyle style = ink_style(cell.ink);
        if (style.bold) wanted += "1;";
        append_colour(wanted, style.fg, false, colours);
      }
      if (wanted != current) {
        line += "\x1b[0;" + wanted + "m";
        current = wanted;
      }
      append_utf8(line, glyph);
    }
    if (!current.empty()) line += "\x1b[0m";
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace varnel::chart
