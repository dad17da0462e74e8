/*
 * Lays a year of nights out on a grid of character cells, dates running across and hours down.
 * lay_out_chart settles the layout first, because the drawing helpers read their rows, columns and
 * dates per column from grid.layout. Plot cells hold two tones, one for each half of the cell's
 * height, while text cells hold a character and its ink. Text and swatches falling outside the
 * grid are dropped, so the helpers need not measure what they write.
 */
#include "present/chart_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace varnel::chart {
namespace {

constexpr int kAxisWidth = 3;  // "18 " beside the plot
constexpr int kLegendRows = 2;
constexpr std::array<const char32_t*, 12> kMonthNames{
    U"Jan", U"Feb", U"Mar", U"Apr", U"May", U"Jun", U"Jul", U"Aug", U"Sep", U"Oct", U"Nov", U"Dec"};

// Widens char by char without decoding, so it suits ASCII only; the degree sign is added as a U
// literal elsewhere.
std::u32string ascii(const std::string& text) { return {text.begin(), text.end()}; }

// 40°42'N: whole degrees and minutes, rounded to the minute.
std::u32string angle_text(double degrees, char positive, char negative) {
  // Rounding the total minutes before splitting them lets the carry reach the degrees: 40.999
  // gives 2460 minutes, so 41°00' and never 40°60'.
  const long minutes = std::lround(std::fabs(degrees) * 60);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", minutes / 60);
  std::u32string text = ascii(buffer) + U"°";
  std::snprintf(buffer, sizeof buffer, "%02ld'%c", minutes % 60, degrees < 0 ? negative : positive);
  return text + ascii(buffer);
}

struct ColumnTone {
  Tone top, bottom;
};

// The tone of hours [from, to) over dates [first, last): the sky holding
// most of that time, with the Moon where it is up for at least half of
// that sky's time there.
Tone tone_of(const YearChart& chart, int first, int last, float from, float to) {
  // Hours are summed over all the column's dates before a sky is chosen, so one date with an odd
  // sky does not decide the tone of a column of several dates.
  SkyHours total;
  double illumination = 0;
  for (int i = first; i < last; ++i) {
    const ChartDate& date = chart.dates[static_cast<std::size_t>(i)];
    const SkyHours hours = sky_hours(date, from, to);
    for (std::size_t k = 0; k < 3; ++k) {
      total.sky[k] += hours.sky[k];
      total.moonlit[k] += hours.moonlit[k];
    }
    illumination += date.moon_illumination;
  }
  // max_element returns the first of equal maxima, so a tie goes to the sky with the lower index.
  const auto most = static_cast<std::size_t>(std::max_element(total.sky.begin(), total.sky.end()) -
                                             total.sky.begin());
  Tone tone{static_cast<Sky>(most), 0};
  // Of 5 dark hours, 2.5 moonlit ones are enough to show the Moon. The test for more than 0
  // matters because an empty total would pass the comparison as 0 >= 0.
  if (tone.sky != Sky::kDaylight && total.moonlit[most] * 2 >= total.sky[most] &&
      total.sky[most] > 0) {
    // Brightness is the plain mean over the column's dates, whether or not the Moon was up in
    // these hours.
    tone.moon = moon_level(illumination / std::max(1, last - first));
  }
  return tone;
}

void draw_plot(const YearChart& chart, ChartGrid& grid) {
  const ChartLayout& l = grid.layout;
  const int dates = static_cast<int>(chart.dates.size());
  // Each row covers two such steps, the upper half and the lower: with 19 rows a step is
  // kNightHours / 38.
  const float half_hours = kNightHours / static_cast<float>(2 * l.plot_rows);
  for (int c = 0; c < l.plot_columns; ++c) {
    const int first = c * l.dates_per_column;
    // The last column may cover fewer dates: 366 dates at 5 a column leave one for the 74th.
    const int last = std::min(dates, first + l.dates_per_column);
    for (int r = 0; r < l.plot_rows; ++r) {
      GridCell& cell = grid.at(l.plot_top + r, l.plot_left + c);
      cell.band = true;
      const float top = static_cast<float>(2 * r) * half_hours;
      cell.top = tone_of(chart, first, last, top, top + half_hours);
      cell.bottom = tone_of(chart, first, last, top + half_hours, top + 2 * half_hours);
    }
  }
}

void draw_hour_axis(ChartGrid& grid) {
  const ChartLayout& l = grid.layout;
  if (l.plot_left < 2) return;
  // From 16 rows up, labels 3 hours apart stand at least 2 rows apart; shorter plots get one every
  // 6 hours.
  const int step = l.plot_rows >= 16 ? 3 : 6;
  for (int after_noon = 0; after_noon < 24; after_noon += step) {
    // Integer division rounds down to the row holding the hour: with 19 rows, 6 hours from the top
    // falls at 6 * 19 / 24 = row 4 of the plot.
    const int row = l.plot_top + after_noon * l.plot_rows / 24;
    char label[4];
    std::snprintf(label, sizeof label, "%02d",
                  static_cast<int>(clock_hour(static_cast<float>(after_noon))));
    grid.write(row, l.plot_left - kAxisWidth, ascii(label), Ink::kAxis);
  }
}

void draw_months_and_marks(const YearChart& chart, ChartGrid& grid) {
  const ChartLayout& l = grid.layout;
  for (std::size_t m = 0; m < 12; ++m) {
    const int col = column_of_date(l, chart.month_start[m]);
    const int next =
        m + 1 < 12 ? column_of_date(l, chart.month_start[m + 1]) : l.plot_left + l.plot_columns;
    // The whole name where the month is wide enough, else its first letter.
    const std::u32string name = kMonthNames[m];
    // More than 3 columns leaves a gap after the three letters. At 5 dates a column, a month from
    // index 31 to 59 spans columns 6 to 11 and keeps its whole name.
    grid.write(l.month_row, col, next - col > 3 ? name : name.substr(0, 1), Ink::kMonth);
  }
  for (std::size_t i = 0; i < chart.dates.size(); ++i) {
    if (chart.dates[i].offset_changes) {
      grid.write(l.mark_row, column_of_date(l, static_cast<int>(i)),
                 std::u32string(1, kClockChangeMark), Ink::kClockChange);
    }
  }
  // Written after the clock changes, so today's mark wins when both fall in one column; a negative
  // index draws none.
  if (chart.today_index >= 0) {
    grid.write(l.mark_row, column_of_date(l, chart.today_index), std::u32string(1, kTodayMark),
               Ink::kToday);
  }
}

// Returns the column after the last cell painted, so that the legend's next piece can follow on.
int swatch(ChartGrid& grid, int row, int col, Tone tone, int count) {
  for (int i = 0; i < count && grid.contains(row, col); ++i, ++col) {
    GridCell& cell = grid.at(row, col);
    cell.band = true;
    cell.top = cell.bottom = tone;
  }
  return col;
}

std::u32string duration_text(float hours) {
  // Works in whole minutes: 1.263 hours becomes 76 and prints as "1 h 16 min", 0.5 as "30 min" and
  // 2 as "2 h".
  const int minutes = static_cast<int>(std::lround(hours * 60));
  char buffer[32];
  if (minutes % 60 == 0) {
    std::snprintf(buffer, sizeof buffer, "%d h", minutes / 60);
  } else if (minutes < 60) {
    std::snprintf(buffer, sizeof buffer, "%d min", minutes);
  } else {
    std::snprintf(buffer, sizeof buffer, "%d h %02d min", minutes / 60, minutes % 60);
  }
  return ascii(buffer);
}

void draw_legend(ChartGrid& grid) {
  const ChartLayout& l = grid.layout;
  int row = l.legend_row;
  int col = l.plot_left;
  col = swatch(grid, row, col, {Sky::kDaylight, 0}, 2);
  col = grid.write(row, col, U" daylight  ", Ink::kText);
  col = swatch(grid, row, col, {Sky::kTwilight, 0}, 2);
  col = grid.write(row, col, U" twilight  ", Ink::kText);
  col = swatch(grid, row, col, {Sky::kDarkness, 0}, 2);
  col = grid.write(row, col, U" darkness  ", Ink::kText);
  for (std::uint8_t level = 1; level <= kMoonLevels; ++level) {
    col = swatch(grid, row, col, {Sky::kDarkness, level}, 1);
  }
  grid.write(row, col, U" Moon up, brighter near full", Ink::kText);

  row += 1;
  col = l.plot_left;
  col = grid.write(row, col, std::u32string(1, kTodayMark), Ink::kToday);
  col = grid.write(row, col, U" today  ", Ink::kText);
  col = grid.write(row, col, std::u32string(1, kClockChangeMark), Ink::kClockChange);
  col = grid.write(row, col, U" clock change  ", Ink::kText);
  const std::u32string per_column =
      l.dates_per_column == 1 ? U"a column a day"
                              : U"a column " + ascii(std::to_string(l.dates_per_column)) + U" days";
  grid.write(row, col,
             per_column + U", a row " +
                 duration_text(kNightHours / static_cast<float>(l.plot_rows)) + U", local time",
             Ink::kText);
}

}  // namespace

std::uint8_t moon_level(double illumination) {
  if (illumination < 0.35) return 1;
  if (illumination < 0.8) return 2;
  return 3;
}

int ChartGrid::write(int row, int col, std::u32string_view text, Ink ink) {
  for (const char32_t ch : text) {
    if (contains(row, col)) {
      GridCell& cell = at(row, col);
      // Clears the whole cell first, so no tone or band flag from an earlier drawing stays under
      // the character.
      cell = GridCell{};
      cell.ch = ch;
      cell.ink = ink;
    }
    // Advances outside the grid too, so the column returned is where the text would end and pieces
    // chained after it are clipped as well.
    ++col;
  }
  return col;
}

std::u32string chart_title(const YearChart& chart) {
  std::u32string title = U"Nights of " + ascii(std::to_string(chart.year)) + U" at " +
                         angle_text(chart.site.latitude, 'N', 'S') + U" " +
                         angle_text(chart.site.longitude, 'E', 'W');
  if (!chart.site.zone_label.empty()) title += U", zone " + ascii(chart.site.zone_label);
  title += U", twilight " + ascii(std::to_string(chart.twilight_angle)) + U"°";
  return title;
}

// The inverse of the date range in draw_plot: at 5 dates a column, indexes 10 to 14 share the
// third plot column. dates_per_column must already be set.
int column_of_date(const ChartLayout& layout, int date_index) {
  return layout.plot_left + date_index / layout.dates_per_column;
}

ChartGrid lay_out_chart(const YearChart& chart, int width, int height) {
  width = std::max(width, kMinChartWidth);
  height = std::max(height, kMinChartHeight);
  ChartGrid grid(width, height);
  ChartLayout& l = grid.layout;
  l.width = width;
  l.height = height;
  // At least 1, since no dates would make dates_per_column 0 and the next division fail.
  const int dates = std::max<int>(1, static_cast<int>(chart.dates.size()));
  // The hour axis gives way when that lets every date have its own column.
  l.plot_left = width >= dates + kAxisWidth || width < dates ? kAxisWidth : width - dates;
  // Both divisions round up so that every date fits: 365 dates at width 80 have 77 columns free,
  // giving 5 dates a column and 73 columns used. At width 366, plot_left is 1 and each date has
  // its own column.
  l.dates_per_column = (dates + (width - l.plot_left) - 1) / (width - l.plot_left);
  l.plot_columns = (dates + l.dates_per_column - 1) / l.dates_per_column;
  l.plot_top = 3;
  // The plot takes what the three rows above and the legend leave: a height of 24 gives 19 rows,
  // with the legend starting at row 22.
  l.plot_rows = height - l.plot_top - kLegendRows;
  l.legend_row = l.plot_top + l.plot_rows;

  grid.write(l.title_row, l.plot_left, chart_title(chart), Ink::kTitle);
  draw_months_and_marks(chart, grid);
  draw_plot(chart, grid);
  draw_hour_axis(grid);
  draw_legend(grid);
  return grid;
}

}  // namespace varnel::chart
