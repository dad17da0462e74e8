// The results of every accepted date (1800-01-01 .. 2200-12-31, 146,462
// dates) computed by the engine and drawn by the formatter into a video
// memory, with a printout selected so that every kept text is made too: the
// frame, the bottom line, every field and DayTexts, as a range run does it.
// One iteration is one sweep over all dates at one site.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "present/date_text.h"
#include "present/records.h"
#include "present/results.h"
#include "screen/screen.h"
#include "screen/text_console.h"
#include "screen/video_memory.h"

namespace varnel {
namespace {

constexpr std::int32_t kFirstDay = 2378497;  // 01-01-1800
constexpr std::int32_t kLastDay = 2524958;   // 12-31-2200

struct BenchDay {
  DateFields date;
  astro::DayInput input;
};

// The date fields and engine inputs of every date, formed the way the driver
// forms them (outside the timed sweep: they are the driver's work).
std::vector<BenchDay> every_date(double latitude, double longitude, float zone) {
  std::vector<BenchDay> days;
  days.reserve(kLastDay - kFirstDay + 1);
  for (std::int32_t jd = kFirstDay; jd <= kLastDay; ++jd) {
    const std::string text = text_of_julian_day(jd);
    BenchDay day;
    day.date.month_text = text.substr(0, 2);
    day.date.day_text = text.substr(3, 2);
    day.date.year_text = text.substr(6, 4);
    day.date.month = std::stod(day.date.month_text);
    day.date.day = std::stod(day.date.day_text);
    day.date.year = std::stod(day.date.year_text);
    day.date.current_jd = jd;
    astro::DayInput& in = day.input;
    in.latitude = latitude;
    in.longitude = longitude;
    in.zone = zone;
    in.month = day.date.month;
    in.day = day.date.day;
    in.year = day.date.year;
    in.julian_day = jd;
    in.day_count = astro::day_count_at_date_end(jd, zone);
    days.push_back(day);
  }
  return days;
}

void run_every_date(benchmark::State& state, double latitude, double longitude, float zone,
                    const char* zone_abbrev) {
  const std::vector<BenchDay> days = every_date(latitude, longitude, zone);
  VideoMemory video;
  Screen screen(video);
  TextConsole console(screen, stderr);
  OutputState output;
  output.print_mode = kShortPrintout;
  output.range_mode = true;
  ColorScheme colors;
  DateFields date;
  SiteConfig site;
  site.zone_abbrev = zone_abbrev;
  DayTexts texts;
  ResultsFormatter results(&screen, console, output, colors, date, site, texts);
  for (auto _ : state) {
    // As a range run computes them: each date's end midnight kept for the next.
    astro::MidnightPositions midnight;
    for (const BenchDay& day : days) {
      date = day.date;
      texts.clear_run_texts();
      results.show(astro::compute_day(day.input, midnight));
      benchmark::DoNotOptimize(texts.moon_phase_text.data());
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(days.size()));
}

void BM_PresentEveryDateMidLatitude(benchmark::State& state) {
  run_every_date(state, 33.82, -84.35, -5, "EST");
}
void BM_PresentEveryDatePolar(benchmark::State& state) { run_every_date(state, 70, 20, 1, ""); }

// With --benchmark_repetitions=N the fastest sweep is reported too: on a
// shared machine it is the figure least disturbed by other work.
double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_PresentEveryDateMidLatitude)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_PresentEveryDatePolar)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

}  // namespace
}  // namespace varnel

BENCHMARK_MAIN();
