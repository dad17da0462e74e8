#pragma once
// Draws a year chart where the command line asks: on the terminal (sized to
// it), as an SVG, or as plain text into a file.

#include <optional>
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

// The terminal of standard output: its size (TIOCGWINSZ, else COLUMNS and
// LINES) and its colours (see terminal_colours).
OutputTerminal standard_output_terminal();

struct ChartJob {
  ChartRequest request;
  ChartFormat format = ChartFormat::kTerminal;
  std::optional<std::string> output;  // a file; standard output when unset
};

struct ChartOutcome {
  std::string text;   // what goes to standard output
  std::string error;  // one line when the chart could not be made or written
  bool usage_error = false;  // the request itself was bad (the year)
};

// The chart drawn for the terminal of that size: the width given (at least
// 80 columns) and one row less than the terminal has (so the prompt after
// it keeps the title on the screen), at least 24 rows.
std::string terminal_chart(const YearChart& chart, const OutputTerminal& terminal);

// Builds and writes the chart. A file is written whole or not at all.
ChartOutcome run_chart(const ChartJob& job, const OutputTerminal& terminal);

}  // namespace varnel::chart
