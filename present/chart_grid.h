#pragma once
// The year chart laid out on a grid of character cells: a title, the month
// names, a row of marks (today, clock changes), the plot of half-block cells
// (each cell two tones, its upper and lower half) with the hour axis at its
// left, and a legend. The terminal writer and the screen program draw this
// grid, each with its own maps of the tones (present/chart_tone.h).

#include <cstdint>
#include <string>
#include <vector>

#include "present/chart_model.h"
#include "present/chart_tone.h"

namespace varnel::chart {

// The brightness level (1..3) of a Moon of that illuminated fraction.
std::uint8_t moon_level(double illumination);

enum class Ink : std::uint8_t { kText, kTitle, kAxis, kMonth, kToday, kClockChange };

struct GridCell {
  bool band = false;  // a half-block cell of two tones; otherwise a character
  Tone top, bottom;
  char32_t ch = U' ';
  Ink ink = Ink::kText;
};

inline constexpr char32_t kTodayMark = U'▼';
inline constexpr char32_t kClockChangeMark = U'♦';

struct ChartLayout {
  int width = 0, height = 0;
  int plot_left = 0;     // first plot column (0-based)
  int plot_top = 0;      // first plot row (0-based)
  int plot_rows = 0;     // rows of the plot: twice as many half rows cover the 24 hours
  int plot_columns = 0;  // columns in use
  int dates_per_column = 1;
  int title_row = 0, month_row = 1, mark_row = 2;
  int legend_row = 0;  // the first of two legend rows
};

class ChartGrid {
 public:
  ChartGrid(int width, int height)
      : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  GridCell& at(int row, int col) { return cells_[static_cast<std::size_t>(row * width_ + col)]; }
  const GridCell& at(int row, int col) const {
    return cells_[static_cast<std::size_t>(row * width_ + col)];
  }
  bool contains(int row, int col) const {
    return row >= 0 && row < height_ && col >= 0 && col < width_;
  }
  // Writes text from (row, col), clipped at the right edge; returns the column after it.
  int write(int row, int col, std::u32string_view text, Ink ink);

  ChartLayout layout;

 private:
  int width_, height_;
  std::vector<GridCell> cells_;
};

inline constexpr int kMinChartWidth = 60;
inline constexpr int kMinChartHeight = 16;

// Lays the chart out on width x height cells (at least kMinChartWidth x
// kMinChartHeight; smaller sizes are raised to that). Dates share a column
// when the plot is narrower than the year.
ChartGrid lay_out_chart(const YearChart& chart, int width, int height);

// The title line: site, zone and twilight angle.
std::u32string chart_title(const YearChart& chart);

// The column of a date's index in the laid-out grid.
int column_of_date(const ChartLayout& layout, int date_index);

}  // namespace varnel::chart
