#!/usr/bin/env bash
# pgo.sh: a profile-guided build into build-pgo/ (or the folder given).
#
#   1. builds with -DVARNEL_PGO=generate (counters written as it runs);
#   2. trains it: every date of the whole range at the output digest's four
#      sites through the screen's run loop and printouts (range_digest, which
#      also checks the output), a few years of each export format from the
#      command line, a year's chart and the one-line mode;
#   3. rebuilds the same folder with -DVARNEL_PGO=use and checks the output
#      digest again.
#
# usage: bash bench/pgo.sh [build-dir] [extra cmake arguments...]
# The benchmarks are built too (-DVARNEL_BENCH=ON), so the profiled program
# can be measured with the same tools as the default build.

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-pgo}
shift $(($# > 0 ? 1 : 0))
profile="$build/pgo-profile"
digest=$(sed -n 's/^set(VARNEL_OUTPUT_DIGEST \([0-9a-f]*\))$/\1/p' "$root/tests/CMakeLists.txt")
jobs=$(($(nproc) < 8 ? $(nproc) : 8))

# configure MODE [extra cmake arguments...]
configure() {
  local mode=$1
  shift
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_BENCH=ON \
    -DVARNEL_PGO="$mode" -DVARNEL_PGO_DIR="$profile" "$@" >/dev/null
}

rm -rf "$profile"
configure generate "$@"
cmake --build "$build" -j"$jobs" >/dev/null

echo "== training"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tests/range_digest" --expect "$digest" >/dev/null
varnel="$build/driver/varnel"
site=(--lat 40.71 --lon -74.01 --tz America/New_York --from 1990-01-01 --to 2009-12-31)
for format in csv json text ics; do
  VARNEL_THREADS=1 "$varnel" "${site[@]}" --format "$format" --output "$work/range.$format"
done
"$varnel" --lat 40.71 --lon -74.01 --tz America/New_York --chart --date 2028-01-01 >/dev/null
cp "$varnel" "$work/varnel"
printf '33.82,-84.35,-5,1,9\r\n' >"$work/varnel.cfg"
for _ in 1 2 3; do "$work/varnel" N >/dev/null; done

echo "== optimised build"
configure use "$@"
cmake --build "$build" -j"$jobs" >/dev/null
"$build/tests/range_digest" --expect "$digest"
echo "profile-guided build in $build (program $build/driver/varnel)"
