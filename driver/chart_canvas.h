#pragma once
// The canvas of the terminal chart (--chart without --format svg): what
// its output is, asked of the device, the terminal database, the locale and
// the environment, and the size, colours and character set chosen from it.

#include <string>

#include "present/chart_command.h"

namespace varnel {

// What was found out about the chart's output.
struct ChartOutput {
  bool is_terminal = false;
  int columns = 0, rows = 0;  // the terminal's size, else COLUMNS and LINES; 0 unknown
  int terminfo_colours = 0;   // of the terminal type (TERM); 0 unknown or none
  bool utf8_locale = false;
  std::string no_color;   // NO_COLOR
  std::string colorterm;  // COLORTERM
};

// Asks about output descriptor fd (-1 for a file: no terminal). The
// terminal database is asked only for a terminal.
ChartOutput chart_output(int fd);

// The canvas for that output. A terminal gets the colours its type has
// (256 from 256 on, 16 from 16, 8 from 8, else none), 256 when COLORTERM
// says "truecolor" or "24bit" of a colour terminal, none when NO_COLOR is
// set and not empty; UTF-8 only in a UTF-8 locale. Anything else (a file,
// a pipe) gets the plain chart in UTF-8, in shades without colour codes.
chart::ChartCanvas chart_canvas(const ChartOutput& output);

// The one-line reason a terminal chart cannot be drawn on that output (a
// terminal narrower than the chart), or empty.
std::string chart_canvas_problem(const ChartOutput& output);

}  // namespace varnel
