// The year chart in process: the 366 dates of a year computed into the
// chart's model, and the model drawn for an 80-column terminal, a 366-column
// one and as an SVG. bench/chart.sh times the whole process.

#include <benchmark/benchmark.h>

#include "present/chart_grid.h"
#include "present/chart_model.h"
#include "present/chart_svg.h"
#include "present/chart_terminal.h"

namespace {

using namespace varnel::chart;

ChartRequest new_york_2028() {
  ChartRequest request;
  request.year = 2028;  // a leap year: 366 dates
  request.site = {40.71, -74.01, "EST/EDT"};
  request.offset_on = [](std::int32_t) { return -5.0f; };
  return request;
}

void BM_BuildYearChart(benchmark::State& state) {
  const ChartRequest request = new_york_2028();
  for (auto _ : state) {
    YearChart chart = build_year_chart(request);
    benchmark::DoNotOptimize(chart.dates.data());
  }
}
BENCHMARK(BM_BuildYearChart)->Unit(benchmark::kMillisecond);

void BM_DrawTerminal(benchmark::State& state) {
  const YearChart chart = build_year_chart(new_york_2028());
  const int width = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::string text = render_terminal(lay_out_chart(chart, width, 49), TerminalColours::k256);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_DrawTerminal)->Arg(80)->Arg(366)->Unit(benchmark::kMillisecond);

void BM_DrawSvg(benchmark::State& state) {
  const YearChart chart = build_year_chart(new_york_2028());
  for (auto _ : state) {
    std::string svg = render_svg(chart);
    benchmark::DoNotOptimize(svg.data());
  }
}
BENCHMARK(BM_DrawSvg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
