/*
 * Turns a chart request into text: the year is checked first, then the chart is built and drawn as
 * SVG or on a character grid whose size comes from the canvas.
 */
#include "present/chart_command.h"

#include <algorithm>

#include "present/chart_grid.h"
#include "present/chart_svg.h"

namespace varnel::chart {

std::string terminal_chart(const YearChart& chart, const ChartCanvas& canvas) {
  const int columns = canvas.columns > 0 ? canvas.columns : kTerminalChartColumns;
  // The row for the prompt comes off before the minimum applies: 40 rows give 39, while 10 rows or
  // an unknown size give 24.
  const int rows = (canvas.rows > 0 ? canvas.rows : kDefaultCanvasRows) - 1;
  const ChartGrid grid = lay_out_chart(chart, std::max(columns, kTerminalChartColumns),
                                       std::max(rows, kDefaultCanvasRows - 1));
  return render_terminal(grid, canvas.colours, canvas.utf8);
}

ChartText chart_text(const ChartRequest& request, ChartFormat format, const ChartCanvas& canvas) {
  ChartText out;
  if (!chart_year_valid(request.year)) {
    out.error = "the year " + std::to_string(request.year) + " is outside " +
                std::to_string(kFirstYear) + ".." + std::to_string(kLastYear);
    return out;
  }
  const YearChart chart = build_year_chart(request);
  out.text = format == ChartFormat::kSvg ? render_svg(chart) : terminal_chart(chart, canvas);
  return out;
}

}  // namespace varnel::chart
