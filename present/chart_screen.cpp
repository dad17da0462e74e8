/*
 * Paints the year chart cell by cell into one page of video memory. lay_out_chart sizes the grid
 * to the screen less a one-cell frame, then each grid cell becomes a character code and an
 * attribute byte. Plot cells take their two tones from the grid, as half blocks in colour or
 * shades otherwise, while other cells go through code page 437. The frame is drawn first because
 * the closing prompt overwrites part of its bottom edge.
 */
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

// Without colour only intensity can set marks apart, so title, today and clock change are bright
// and month names drop to normal.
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

// The PC colour of each tone: daylight brown (the PC's dark yellow, a
// colour a background can have), twilight blue, darkness black; the Moon
// over twilight in blues and cyans, over darkness in greys.
constexpr ToneMap<int> kToneColours{6, 1, 0, 9, 3, 11, 8, 7, 15};
constexpr std::array<std::uint8_t, kShadeCount> kShades{' ', 0xB0, 0xB1, kFullBlock};

// The glyph array follows the numbering of the half block's glyph field. The background goes in
// the high four bits: foreground 6 on background 1 gives 0x16.
void put_halves(Screen& screen, int page, int row, int col, int top, int bottom) {
  static constexpr std::array<std::uint8_t, 3> kGlyphs{kUpperHalf, kLowerHalf, kFullBlock};
  const HalfBlock cell = dark_background_half_block(top, bottom);
  screen.video().set_cell(page, row, col, kGlyphs[static_cast<std::size_t>(cell.glyph)],
                          static_cast<std::uint8_t>((cell.background << 4) | cell.foreground));
}

}  // namespace

int screen_colour(Tone tone) { return tone_entry(kToneColours, tone); }

void draw_chart_screen(Screen& screen, int page, const YearChart& chart, bool colour) {
  constexpr int kRows = VideoMemory::kRows, kColumns = VideoMemory::kColumns;
  screen.clear_rectangle(1, 1, kRows, kColumns, ' ', 0x07);
  screen.draw_box(0x07, kDoubleFrame, kFrameAttribute, page, 1, 1, kRows, kColumns);
  const ChartGrid grid = lay_out_chart(chart, kColumns - 2, kRows - 2);
  for (int r = 0; r < grid.height(); ++r) {
    for (int c = 0; c < grid.width(); ++c) {
      const GridCell& cell = grid.at(r, c);
      // Screen positions count from 1 and the frame takes the first row and column, so grid cell
      // (0, 0) lands at (2, 2).
      const int row = r + 2, col = c + 2;
      if (cell.band) {
        if (colour) {
          put_halves(screen, page, row, col, screen_colour(cell.top), screen_colour(cell.bottom));
        } else {
          screen.video().set_cell(
              page, row, col, kShades[static_cast<std::size_t>(cell_shade(cell.top, cell.bottom))],
              0x07);
        }
        continue;
      }
      // A character with no code in the page shows as a question mark.
      const std::uint8_t code = unicode_to_cp437(cell.ch).value_or('?');
      screen.video().set_cell(page, row, col, code, ink_attribute(cell.ink, colour));
    }
  }
  const std::string_view prompt = " Press any key to return ";
  screen.write_text(prompt, page, kRows, (kColumns - static_cast<int>(prompt.size())) / 2,
                    kFrameAttribute);
}

}  // namespace varnel::chart
