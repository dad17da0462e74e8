#!/usr/bin/env bash
# run.sh: builds the benchmarks into build-bench/ (the default RelWithDebInfo
# build, -O2, with -DVARNEL_BENCH=ON) and runs every one of them: each
# bench/*_bench program with repetitions (the _min line is the fastest
# sweep), then the whole-process scripts oneline.sh and range_run.sh on the
# varnel built there. range_digest, the check that the output is still the
# same bytes, runs first.
#
# usage: bash bench/run.sh [repetitions]
#
# Needs Google Benchmark (Debian package libbenchmark-dev); the scripts use
# tmux, libfaketime, and hyperfine and /usr/bin/time when they are installed.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build="$root/build-bench"
repetitions=${1:-5}

cmake -S "$root" -B "$build" -DVARNEL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

echo "== range_digest (every output byte of the whole range, four sites)"
"$build/tests/range_digest"

for bench in "$build"/bench/*_bench; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
done

echo "== oneline.sh"
bash "$here/oneline.sh" "$build/driver/varnel"
echo "== range_run.sh"
bash "$here/range_run.sh" "$build/driver/varnel"
