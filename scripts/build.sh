#!/usr/bin/env bash
# Configures and builds VARNEL into build/ (or $VARNEL_BUILD_DIR): every
# target, or only the targets named as arguments (scripts/run.sh builds the
# program alone: `bash scripts/build.sh varnel`). The build's progress goes
# to standard output.
#
# VARNEL_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/. VARNEL_WERROR=ON treats warnings as errors,
# VARNEL_BENCH=ON adds the benchmarks. VARNEL_TESTS=ON or OFF puts the tests
# in the build or leaves them out (they need the test packages of
# scripts/setup.sh); unset, a whole build has them, and a build of named
# targets keeps what the build folder was configured with (OFF in a new one),
# so it needs none of the test packages and reconfigures nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
dir=${VARNEL_BUILD_DIR:-build}
if [ "${VARNEL_SANITIZE:-0}" = 1 ]; then
  sanitize=ON
  dir=${VARNEL_BUILD_DIR:-build-sanitize}
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
tests=${VARNEL_TESTS:-}
if [ -z "$tests" ]; then
  tests=ON
  if [ $# -gt 0 ]; then
    tests=OFF
    grep -qx 'VARNEL_TESTS:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null && tests=ON
  fi
fi

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNEL_SANITIZE="$sanitize" -DVARNEL_WERROR="${VARNEL_WERROR:-OFF}" \
  -DVARNEL_BENCH="${VARNEL_BENCH:-OFF}" -DVARNEL_TESTS="$tests" >/dev/null
cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
