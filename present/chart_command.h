#pragma once
// The text of a year chart for the command line: for the terminal (sized to
// it), as an SVG, or as plain text for a file.

#include <string>

#include "present/chart_model.h"
#include "present/chart_terminal.h"

namespace varnel::chart {

enum class ChartFormat { kTerminal, kSvg };

// What is known of standard output.
struct OutputTerminal {
  bool is_terminal = false;
  int columns = 0, rows = 0;  // 0 when unknown
  TerminalColours colours = TerminalColours::kMonochrome;
};

// The terminal behind a file descriptor: its size (TIOCGWINSZ, else
// COLUMNS and LINES) and its colours (see terminal_colours).
OutputTerminal output_terminal(int fd);

struct ChartText {
  std::string text;
  std::string error;  // one line when the request cannot be drawn (the year)
};

// The chart drawn for the terminal of that size: the width given (at least
// 80 columns) and one row less than the terminal has (so the prompt after
// it keeps the title on the screen), at least 24 rows.
std::string terminal_chart(const YearChart& chart, const OutputTerminal& terminal);

// Builds the chart and draws it for the terminal (monochrome when it is not
// one) or as an SVG.
ChartText chart_text(const ChartRequest& request, ChartFormat format,
                     const OutputTerminal& terminal);

}  // namespace varnel::chart
