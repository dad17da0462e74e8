// The cost of the printouts over a whole range: print_day for every accepted
// date (1800-01-01 .. 2200-12-31, 146,462 dates) into a plain file, against
// the same sweep with the printout off, and the engine's sweep with and
// without the short printout, so the printout's share of a range run shows.
// The texts are synthetic (the layout's cost does not depend on the values).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "bench/bench_support.h"
#include "platform/printer.h"
#include "present/date_text.h"
#include "present/printout.h"
#include "tests/support/sample_results.h"

namespace {

using namespace varnel;

constexpr std::int32_t kFirstDay = 2378497;  // 01-01-1800
constexpr std::int32_t kLastDay = 2524958;   // 12-31-2200

// Builds the whole list before any timing starts, so the conversion of day numbers to texts and
// back to numbers is not part of a measured sweep.
std::vector<DateFields> every_date() {
  std::vector<DateFields> dates;
  // Both end dates are included, hence the + 1: 2524958 - 2378497 + 1 = 146462.
  dates.reserve(kLastDay - kFirstDay + 1);
  for (std::int32_t jd = kFirstDay; jd <= kLastDay; ++jd) {
    const std::string text = text_of_julian_day(jd);  // mm-dd-yyyy
    DateFields date;
    // The offsets skip the dashes: 2378497 gives "01-01-1800", which splits into "01", "01" and
    // "1800". The numbers below are parsed from these same pieces, so text and number cannot
    // disagree.
    date.month_text = text.substr(0, 2);
    date.day_text = text.substr(3, 2);
    date.year_text = text.substr(6, 4);
    date.month = std::stod(date.month_text);
    date.day = std::stod(date.day_text);
    date.year = std::stod(date.year_text);
    date.current_jd = jd;
    dates.push_back(date);
  }
  return dates;
}

// Times print_day over all dates through the real Printer. The scratch file is declared before the
// printer, so it is destroyed after it and its path exists for the printer's whole life.
void sweep_printout(benchmark::State& state, OutputMode print_mode) {
  const std::vector<DateFields> dates = every_date();
  const DayTexts texts = samples::synthetic_texts();
  const SiteConfig site = samples::atlanta();
  bench::ScratchFile file;
  Printer printer(file.path());
  bench::CountingReport report;
  PrinterLink link{printer, report};
  PrintState page;
  for (auto _ : state) {
    // Truncating the file is housekeeping, so the clock stops for it. Each sweep then starts with
    // an empty file, however many iterations the library chooses.
    state.PauseTiming();
    file.empty();
    state.ResumeTiming();
    // A fresh OutputState for each sweep keeps any change made during one sweep out of the next.
    // The page state outlives the loop, so its header flag has to be cleared by hand.
    OutputState output;
    output.print_mode = static_cast<OutputMode>(print_mode);
    output.range_mode = true;
    page.header_printed = false;
    for (const DateFields& date : dates) {
      benchmark::DoNotOptimize(print_day({output, page, texts, date, site}, link));
    }
    // Ending the run comes before the iteration closes, so its cost counts as part of the
    // printout.
    if (print_mode != kNoPrintout) end_print_run(link);
  }
  // The report answers every printer error with kGoOn, so a failing sweep still runs to its end.
  // The count covers all iterations, and one failure is enough to mark the timing as an error.
  if (report.failures != 0) state.SkipWithError("the printout failed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}

// The lines alone: a port that takes every text and keeps nothing.
class NullPort : public PrinterPort {
 public:
  // Claims the full length as taken, so an 80-character text returns {80, 0}. DoNotOptimize makes
  // the compiler treat the text as used, though nothing reads it.
  LptResult send_to_printer(int, std::string_view text) override {
    benchmark::DoNotOptimize(text.data());
    return {static_cast<int>(text.size()), 0};
  }
  std::uint16_t end_job() override { return 0; }
};

// Runs the same loop as the short case of sweep_printout but with NullPort behind the link. The
// gap between the two timings is therefore what the Printer and its file add. There is no file to
// empty, so the clock is never paused.
void BM_ShortPrintoutLinesOnly(benchmark::State& state) {
  const std::vector<DateFields> dates = every_date();
  const DayTexts texts = samples::synthetic_texts();
  const SiteConfig site = samples::atlanta();
  NullPort port;
  bench::CountingReport report;
  PrinterLink link{port, report};
  PrintState page;
  for (auto _ : state) {
    OutputState output;
    output.print_mode = kShortPrintout;
    output.range_mode = true;
    page.header_printed = false;
    for (const DateFields& date : dates) {
      benchmark::DoNotOptimize(print_day({output, page, texts, date, site}, link));
    }
    end_print_run(link);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}

void BM_ShortPrintoutEveryDate(benchmark::State& state) { sweep_printout(state, kShortPrintout); }
void BM_LongPrintoutEveryDate(benchmark::State& state) { sweep_printout(state, kLongPrintout); }

// The engine over every date, each date followed by its printout (or not).
void sweep_engine(benchmark::State& state, OutputMode print_mode) {
  // The dates and the engine inputs are both prepared outside the timed loop. They are filled in
  // the same order, so index i means the same date in each.
  const std::vector<DateFields> dates = every_date();
  const DayTexts texts = samples::synthetic_texts();
  const SiteConfig site = samples::atlanta();
  std::vector<astro::DayInput> inputs;
  inputs.reserve(dates.size());
  for (const DateFields& date : dates) {
    astro::DayInput in;
    in.latitude = site.latitude;
    in.longitude = site.longitude;
    in.zone = site.standard_zone;
    in.year = date.year;
    in.month = date.month;
    in.day = date.day;
    in.julian_day = date.current_jd;
    // Reads in.zone, so the zone has to be assigned before this call.
    in.day_count = astro::day_count_at_date_end(date.current_jd, in.zone);
    inputs.push_back(in);
  }
  bench::ScratchFile file;
  Printer printer(file.path());
  bench::CountingReport report;
  PrinterLink link{printer, report};
  PrintState page;
  for (auto _ : state) {
    state.PauseTiming();
    file.empty();
    state.ResumeTiming();
    OutputState output;
    output.print_mode = static_cast<OutputMode>(print_mode);
    output.range_mode = true;
    page.header_printed = false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      // No midnight positions are passed from one date to the next here, so each call gets only
      // its own date's input.
      const astro::DayResult day = astro::compute_day(inputs[i]);
      benchmark::DoNotOptimize(&day);
      if (output.print_mode != kNoPrintout) {
        // Prints the synthetic texts, not the values just computed, so the engine's result affects
        // neither the layout nor its cost.
        benchmark::DoNotOptimize(print_day({output, page, texts, dates[i], site}, link));
      }
    }
    if (print_mode != kNoPrintout) end_print_run(link);
  }
  if (report.failures != 0) state.SkipWithError("the printout failed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(dates.size()));
}

void BM_EngineEveryDate(benchmark::State& state) { sweep_engine(state, kNoPrintout); }
// Subtracting BM_EngineEveryDate's time from this one leaves the cost of the short printout, since
// both run the same engine loop.
void BM_EngineEveryDateWithShortPrintout(benchmark::State& state) {
  sweep_engine(state, kShortPrintout);
}

BENCHMARK(BM_ShortPrintoutEveryDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongPrintoutEveryDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShortPrintoutLinesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineEveryDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineEveryDateWithShortPrintout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
