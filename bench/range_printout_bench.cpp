// What a short printout adds to a range run: every accepted date
// (1800-01-01 .. 2200-12-31, 146,462 dates) run the way the run loop runs a
// range without a pause (the run loop run_date_range and its step for each date,
// show_day: the results screen into a video memory, then print_day), once with
// no printout and once with the short printout into a plain file and into
// /dev/null through the real Printer.
//
// The screen has no way to ask for a range without a printout and without a
// pause (every key that turns a printout off turns the pause on), so the
// loop runs here without the keys; the terminal's refresh is left out.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "bench/bench_support.h"
#include "driver/day.h"
#include "driver/run_state.h"
#include "platform/printer.h"
#include "present/printerror.h"
#include "present/printout.h"
#include "present/results.h"
#include "screen/screen.h"
#include "screen/text_console.h"
#include "screen/video_memory.h"
#include "tests/support/sample_results.h"

namespace varnel {
namespace {

constexpr std::int32_t kFirstDay = 2378497;  // 01-01-1800
constexpr std::int32_t kLastDay = 2524958;   // 12-31-2200

// destination: empty for no printout.
void run_range(benchmark::State& state, const std::string& destination, bool plain_file) {
  bench::ScratchFile file;
  const std::string target = plain_file ? file.path() : destination;
  const bool printing = !target.empty();
  Printer printer(target);
  bench::CountingReport report;

  VideoMemory video;
  Screen screen(video);
  TextConsole console(screen, stderr);
  console.set_screen_mode(true);
  RunState run;
  SiteConfig site = samples::atlanta();
  ResultsFormatter results(&screen, console, run.output, run.colors, run.date, site, run.day_texts);
  PrinterLink link{printer, report, run.printer_number};
  const std::int16_t twilight_angle = 18;

  for (auto _ : state) {
    if (plain_file) {
      state.PauseTiming();
      file.empty();
      state.ResumeTiming();
    }
    run.output.print_mode = printing ? kShortPrintout : kNoPrintout;
    run.output.range_mode = true;
    run.output.pause_each = false;
    run.print = PrintState{};
    run.day_texts.clear_run_texts();
    run.begin_jd = kFirstDay;
    run.end_jd = kLastDay;
    run_date_range(site, run, twilight_angle, [&](const astro::DayResult& day) {
      show_day(day, results, run, site, link);
      return RunStep::kNextDate;
    });
    if (run.output.print_mode != kNoPrintout) {
      end_print_run(link);
    } else {
      printer.end_job();
    }
    benchmark::ClobberMemory();
  }
  if (report.failures != 0) state.SkipWithError("the printout failed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLastDay - kFirstDay + 1));
}

void BM_RangeWithoutPrintout(benchmark::State& state) { run_range(state, "", false); }
void BM_RangeShortPrintoutToFile(benchmark::State& state) { run_range(state, "", true); }
void BM_RangeShortPrintoutToDevNull(benchmark::State& state) {
  run_range(state, "/dev/null", false);
}

// With --benchmark_repetitions=N the fastest sweep is reported too: on a
// shared machine it is the figure least disturbed by other work.
double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_RangeWithoutPrintout)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_RangeShortPrintoutToFile)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_RangeShortPrintoutToDevNull)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

}  // namespace
}  // namespace varnel

BENCHMARK_MAIN();
