/*
 * Gathers what is known about the chart's output, then decides from it how to draw. chart_output
 * asks the device, the terminal database, the locale and the environment. chart_canvas and
 * chart_canvas_problem work from the resulting ChartOutput alone, so both judge the same facts.
 */
#include "driver/chart_canvas.h"

#include <cstdlib>

#include "platform/output_device.h"
#include "terminal/terminfo.h"

namespace varnel {
namespace {

std::string env_text(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// A size from the environment (COLUMNS, LINES): a plain positive number, else 0.
int env_number(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // The whole text must be digits after any leading blanks and sign: "80" gives 80, while "",
  // "80x" and "0" give 0. The upper bound also rejects strtol's overflow value before the cast to
  // int.
  return end != text && *end == '\0' && value > 0 && value < 10000 ? static_cast<int>(value) : 0;
}

}  // namespace

ChartOutput chart_output(int fd) {
  ChartOutput output;
  const OutputDevice device = output_device(fd);
  output.is_terminal = device.is_terminal;
  // A terminal that reports no width takes both sizes from the environment, its rows included.
  if (device.is_terminal && device.columns > 0) {
    output.columns = device.columns;
    output.rows = device.rows;
  } else {
    output.columns = env_number("COLUMNS");
    output.rows = env_number("LINES");
  }
  if (output.is_terminal) {
    output.terminfo_colours = terminfo_colours(std::getenv("TERM"));
    output.utf8_locale = user_locale_is_utf8();
  }
  output.no_color = env_text("NO_COLOR");
  output.colorterm = env_text("COLORTERM");
  return output;
}

chart::ChartCanvas chart_canvas(const ChartOutput& output) {
  using chart::TerminalColours;
  chart::ChartCanvas canvas;
  canvas.columns = output.columns;
  canvas.rows = output.rows;
  if (!output.is_terminal) return canvas;  // plain, in UTF-8
  canvas.utf8 = output.utf8_locale;
  const int colours = output.terminfo_colours;
  // Tested before COLORTERM, so 0 colours with "truecolor" stays monochrome, while 8 with
  // "truecolor" gives 256 and 88 without it gives sixteen.
  if (!output.no_color.empty() || colours < 8) {
    canvas.colours = TerminalColours::kMonochrome;
  } else if (colours >= 256 || output.colorterm == "truecolor" || output.colorterm == "24bit") {
    canvas.colours = TerminalColours::k256;
  } else {
    canvas.colours = colours >= 16 ? TerminalColours::kSixteen : TerminalColours::kEight;
  }
  return canvas;
}

std::string chart_canvas_problem(const ChartOutput& output) {
  // An unknown width (0) is let through.
  if (!output.is_terminal || output.columns <= 0 ||
      output.columns >= chart::kTerminalChartColumns) {
    return {};
  }
  return "the chart needs a terminal of at least " + std::to_string(chart::kTerminalChartColumns) +
         " columns (this one has " + std::to_string(output.columns) +
         "); widen it, or send the chart to a file or a pipe";
}

}  // namespace varnel
