#pragma once
// The text of a year chart for the command line: for the terminal (sized to
// it), as an SVG, or as plain text for a file or a pipe.

#include <string>

#include "present/chart_model.h"
#include "present/chart_terminal.h"

namespace varnel::chart {

enum class ChartFormat { kTerminal, kSvg };

// What the terminal chart is drawn on, as the caller found it: the size,
// the colours that may be used and whether UTF-8 may be written.
struct ChartCanvas {
  int columns = 0, rows = 0;  // 0 when unknown
  TerminalColours colours = TerminalColours::kMonochrome;
  bool utf8 = true;
};

// The narrowest terminal chart and the size of a canvas of unknown size.
inline constexpr int kTerminalChartColumns = 80;
inline constexpr int kDefaultCanvasRows = 25;

struct ChartText {
  std::string text;
  std::string error;  // one line when the request cannot be drawn (the year)
};

// The chart drawn for the canvas: the width given (at least 80 columns) and
// one row less than the canvas has (so the prompt after it keeps the title
// on the screen), at least 24 rows.
std::string terminal_chart(const YearChart& chart, const ChartCanvas& canvas);

// Builds the chart and draws it for the canvas or as an SVG.
ChartText chart_text(const ChartRequest& request, ChartFormat format, const ChartCanvas& canvas);

}  // namespace varnel::chart
