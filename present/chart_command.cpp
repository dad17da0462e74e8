#include "present/chart_command.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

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

OutputTerminal output_terminal(int fd) {
  OutputTerminal terminal;
  terminal.is_terminal = fd >= 0 && ::isatty(fd) == 1;
  winsize size{};
  if (terminal.is_terminal && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    terminal.columns = size.ws_col;
    terminal.rows = size.ws_row;
  } else {
    terminal.columns = env_number("COLUMNS");
    terminal.rows = env_number("LINES");
  }
  terminal.colours = terminal_colours(terminal.is_terminal, std::getenv("NO_COLOR"),
                                      std::getenv("TERM"), std::getenv("COLORTERM"));
  return terminal;
}

std::string terminal_chart(const YearChart& chart, const OutputTerminal& terminal) {
  const int columns = terminal.columns > 0 ? terminal.columns : kDefaultColumns;
  const int rows = (terminal.rows > 0 ? terminal.rows : kDefaultRows) - 1;
  const ChartGrid grid =
      lay_out_chart(chart, std::max(columns, kDefaultColumns), std::max(rows, 24));
  return render_terminal(grid, terminal.colours);
}

ChartText chart_text(const ChartRequest& request, ChartFormat format,
                     const OutputTerminal& terminal) {
  ChartText out;
  if (!chart_year_valid(request.year)) {
    out.error = "the year " + std::to_string(request.year) + " is outside " +
                std::to_string(kFirstYear) + ".." + std::to_string(kLastYear);
    return out;
  }
  const YearChart chart = build_year_chart(request);
  out.text = format == ChartFormat::kSvg ? render_svg(chart) : terminal_chart(chart, terminal);
  return out;
}

}  // namespace varnel::chart
