// The astronomy engine alone: compute_day for every accepted date
// (1800-01-01 .. 2200-12-31, 146,462 dates), at a mid-latitude and at a
// polar site. Nothing is formatted or drawn.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/compute.h"
#include "present/date_text.h"

namespace {

using varnel::astro::DayInput;

constexpr std::int32_t kFirstDay = 2378497;  // 01-01-1800
constexpr std::int32_t kLastDay = 2524958;   // 12-31-2200

// The inputs of every date at one site, formed the way the driver forms them.
std::vector<DayInput> every_date(double latitude, double longitude, float zone) {
  std::vector<DayInput> days;
  days.reserve(kLastDay - kFirstDay + 1);
  for (std::int32_t j = kFirstDay; j <= kLastDay; ++j) {
    const std::string text = varnel::text_of_julian_day(j);
    DayInput in;
    in.latitude = latitude;
    in.longitude = longitude;
    in.zone = zone;
    in.month = std::stod(text.substr(0, 2));
    in.day = std::stod(text.substr(3, 2));
    in.year = std::stod(text.substr(6, 4));
    in.julian_day = j;
    in.day_count = varnel::astro::day_count_at_date_end(j, zone);
    days.push_back(in);
  }
  return days;
}

void run_every_date(benchmark::State& state, double latitude, double longitude, float zone) {
  const std::vector<DayInput> days = every_date(latitude, longitude, zone);
  for (auto _ : state) {
    // As a range run computes them: each date's end midnight kept for the next.
    varnel::astro::MidnightPositions midnight;
    for (const DayInput& in : days) {
      const varnel::astro::DayResult day = varnel::astro::compute_day(in, midnight);
      benchmark::DoNotOptimize(&day);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(days.size()));
}

void BM_EngineEveryDateMidLatitude(benchmark::State& state) {
  run_every_date(state, 33.82, -84.35, -5);
}
void BM_EngineEveryDatePolar(benchmark::State& state) { run_every_date(state, 70, 20, 1); }

// With --benchmark_repetitions=N the fastest sweep is reported too: on a
// shared machine it is the figure least disturbed by other work.
double fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_EngineEveryDateMidLatitude)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_EngineEveryDatePolar)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
