#include "present/chart_command.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "present/chart_grid.h"
#include "present/chart_svg.h"

namespace varnel::chart {
namespace {

constexpr int kDefaultColumns = 80;
constexpr int kDefaultRows = 25;

int env_number(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value > 0 && value < 10000 ? static_cast<int>(value) : 0;
}

}  // namespace

OutputTerminal standard_output_terminal() {
  OutputTerminal terminal;
  terminal.is_terminal = ::isatty(STDOUT_FILENO) == 1;
  winsize size{};
  if (terminal.is_terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    terminal.columns = size.ws_col;
    terminal.rows = size.ws_row;
  } else {
    terminal.columns = env_number("COLUMNS");
    terminal.rows = env_number("LINES");
  }
  terminal.colours = terminal_colours(terminal.is_terminal, std::getenv("NO_COLOR"), std::getenv("TERM"),
                                      std::getenv("COLORTERM"));
  return terminal;
}

std::string terminal_chart(const YearChart& chart, const OutputTerminal& terminal) {
  const int columns = terminal.columns > 0 ? terminal.columns : kDefaultColumns;
  const int rows = (terminal.rows > 0 ? terminal.rows : kDefaultRows) - 1;
  const ChartGrid grid = lay_out_chart(chart, std::max(columns, kDefaultColumns), std::max(rows, 24));
  return render_terminal(grid, terminal.colours);
}

ChartOutcome run_chart(const ChartJob& job, const OutputTerminal& terminal) {
  ChartOutcome outcome;
  if (!chart_year_valid(job.request.year)) {
    outcome.error = "the year " + std::to_string(job.request.year) + " is outside " +
                    std::to_string(kFirstYear) + ".." + std::to_string(kLastYear);
    outcome.usage_error = true;
    return outcome;
  }
  const YearChart chart = build_year_chart(job.request);
  std::string text;
  if (job.format == ChartFormat::kSvg) {
    text = render_svg(chart);
  } else if (job.output) {
    // A file gets the plain chart at the width of the terminal (or 80).
    OutputTerminal plain = terminal;
    plain.colours = TerminalColours::kMonochrome;
    text = terminal_chart(chart, plain);
  } else {
    text = terminal_chart(chart, terminal);
  }
  if (!job.output) {
    outcome.text = std::move(text);
    return outcome;
  }
  outcome.error = write_file_atomically(*job.output, text);
  return outcome;
}

}  // namespace varnel::chart
