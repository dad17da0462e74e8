// The Moon's phases and the seasons (astro/sky_events.h) and the Sun and
// Moon at an instant (astro/apparent_sky.h): a year of phases (about 50),
// the four seasons of a year and one instant's places and lit fraction. The
// goal for a year of phases is under 10 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "astro/apparent_sky.h"
#include "astro/calendar.h"
#include "astro/sky_events.h"

namespace {

std::int64_t new_year(std::int32_t year) {
  constexpr std::int64_t kJulianDayOf1970 = 2440588;
  return (varnel::astro::julian_day_number(1, 1, year) - kJulianDayOf1970) * 86400;
}

// One year's phases; the range's first year, a year of today and its last.
void BM_PhasesOfAYear(benchmark::State& state) {
  const auto year = static_cast<std::int32_t>(state.range(0));
  std::size_t found = 0;
  for (auto _ : state) {
    const std::vector<varnel::astro::MoonPhaseEvent> phases =
        varnel::astro::moon_phases_between(new_year(year), new_year(year + 1));
    found = phases.size();
    benchmark::DoNotOptimize(phases.data());
  }
  state.counters["phases"] = static_cast<double>(found);
}
BENCHMARK(BM_PhasesOfAYear)->Arg(1800)->Arg(2025)->Arg(2200)->Unit(benchmark::kMillisecond);

void BM_NextFullMoon(benchmark::State& state) {
  std::int64_t from = new_year(2025);
  for (auto _ : state) {
    const varnel::astro::MoonPhaseEvent full =
        varnel::astro::next_moon_phase(from, varnel::astro::MoonQuarter::kFullMoon);
    benchmark::DoNotOptimize(full.instant);
    from += 86400;  // a new instant each time, so no two searches are the same
  }
}
BENCHMARK(BM_NextFullMoon)->Unit(benchmark::kMicrosecond);

void BM_SeasonsOfAYear(benchmark::State& state) {
  std::int32_t year = 1800;
  for (auto _ : state) {
    benchmark::DoNotOptimize(varnel::astro::seasons_of_year(year).data());
    year = year == 2200 ? 1800 : year + 1;
  }
}
BENCHMARK(BM_SeasonsOfAYear)->Unit(benchmark::kMicrosecond);

void BM_SunAndMoonAtAnInstant(benchmark::State& state) {
  std::int64_t instant = new_year(2025);
  for (auto _ : state) {
    const varnel::astro::SunAndMoon sky = varnel::astro::sun_and_moon_at(instant);
    benchmark::DoNotOptimize(sky.moon_lit_fraction);
    instant += 3607;
  }
}
BENCHMARK(BM_SunAndMoonAtAnInstant)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
