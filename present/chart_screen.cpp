#include "present/chart_screen.h"

#include <algorithm>
#include <array>

#include "present/chart_grid.h"
#include "screen/video_memory.h"
#include "text/cp437.h"

namespace varnel::chart {
namespace {

constexpr std::uint8_t kUpperHalf = 0xDF, kLowerHalf = 0xDC, kFullBlock = 0xDB;
constexpr std::uint8_t kFrameAttribute = 0x0F;
constexpr int kDoubleFrame = 2;

std::uint8_t ink_attribute(Ink ink, bool colour) {
  if (!colour)
    return ink == Ink::kTitle || ink == Ink::kToday || ink == Ink::kClockChange ? 0x0F : 0x07;
  switch (ink) {
    case Ink::kTitle:
      return 0x0F;
    case Ink::kMonth:
      return 0x0F;
    case Ink::kToday:
      return 0x0C;
    case Ink::kClockChange:
      return 0x0D;
    case Ink::kAxis:
    case Ink::kText:
      break;
  }
  return 0x07;
}

// A half-block cell in two colours. A background can only be one of the
// eight dark colours, so the half that needs a bright one takes the
// foreground (the upper or the lower half block).
void put_halves(Screen& screen, int page, int row, int col, int top, int bottom) {
  std::uint8_t ch = kUpperHalf;
  int fg = top, bg = bottom;
  if (top == bottom) {
    ch = kFullBlock;
  } else if (bottom >= 8 && top < 8) {
    ch = kLowerHalf;
    fg = bottom;
    bg = top;
  } else if (bottom >= 8) {
    bg = bottom - 8;  // both bright: the lower half in its dark colour
  }
  screen.video().set_cell(page, row, col, ch, static_cast<std::uint8_t>((bg << 4) | fg));
}

std::uint8_t mono_shade(const GridCell& cell) {
  auto weight = [](Tone t) {
    if (t.sky == Sky::kDaylight) return 0;
    if (t.moon != 0) return 2;
    return t.sky == Sky::kTwilight ? 1 : 3;
  };
  static constexpr std::array<std::uint8_t, 4> kShades{' ', 0xB0, 0xB1, kFullBlock};
  return kShades[static_cast<std::size_t>(std::max(weight(cell.top), weight(cell.bottom)))];
}

}  // namespace

int screen_colour(Tone tone) {
  // The Moon over twilight in blues and cyans, over darkness in greys.
  static constexpr std::array<int, kMoonLevels> kMoonOverTwilight{9, 3, 11};
  static constexpr std::array<int, kMoonLevels> kMoonOverDarkness{8, 7, 15};
  if (tone.sky == Sky::kDaylight) return 6;  // brown: the dark yellow of the PC
  if (tone.moon != 0) {
    const auto level = static_cast<std::size_t>(tone.moon - 1);
    return tone.sky == Sky::kTwilight ? kMoonOverTwilight[level] : kMoonOverDarkness[level];
  }
  return tone.sky == Sky::kTwilight ? 1 : 0;
}

void draw_chart_screen(Screen& screen, int page, const YearChart& chart, bool colour) {
  constexpr int kRows = VideoMemory::kRows, kColumns = VideoMemory::kColumns;
  screen.clear_rectangle(1, 1, kRows, kColumns, ' ', 0x07);
  screen.draw_box(0x07, kDoubleFrame, kFrameAttribute, page, 1, 1, kRows, kColumns);
  const ChartGrid grid = lay_out_chart(chart, kColumns - 2, kRows - 2);
  for (int r = 0; r < grid.height(); ++r) {
    for (int c = 0; c < grid.width(); ++c) {
      const GridCell& cell = grid.at(r, c);
      const int row = r + 2, col = c + 2;
      if (cell.band) {
        if (colour) {
          put_halves(screen, page, row, col, screen_colour(cell.top), screen_colour(cell.bottom));
        } else {
          screen.video().set_cell(page, row, col, mono_shade(cell), 0x07);
        }
        continue;
      }
      const std::uint8_t code = unicode_to_cp437(cell.ch).value_or('?');
      screen.video().set_cell(page, row, col, code, ink_attribute(cell.ink, colour));
    }
  }
  const std::string_view prompt = " Press any key to return ";
  screen.write_text(prompt, page, kRows, (kColumns - static_cast<int>(prompt.size())) / 2,
                    kFrameAttribute);
}

}  // namespace varnel::chart
