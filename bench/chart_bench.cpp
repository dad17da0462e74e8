// The year chart in process: the 367 dates of a year's request computed by
// the engine, the chart's model made from them, and the model drawn for an
// 80-column terminal, a 366-column one and as an SVG. bench/chart.sh times
// the whole process.

#include <benchmark/benchmark.h>

#include "driver/chart_run.h"
#include "present/chart_grid.h"
#include "present/chart_model.h"
#include "present/chart_svg.h"
#include "present/chart_terminal.h"

namespace {

using namespace varnel::chart;

ChartRequest new_york_2028() {
  // A leap year: 366 dates.
  return varnel::chart_request({40.71, -74.01, "EST/EDT"}, 18, 2028,
                               [](std::int32_t) { return -5.0f; });
}

void BM_ComputeYearRequest(benchmark::State& state) {
  for (auto _ : state) {
    ChartRequest request = new_york_2028();
    benchmark::DoNotOptimize(request.days.data());
  }
}
BENCHMARK(BM_ComputeYearRequest)->Unit(benchmark::kMillisecond);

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
