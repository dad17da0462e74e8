#!/usr/bin/env bash
# Sets up, builds and runs every test (unit and end-to-end), ending with the
# test runner's summary. VARNEL_SANITIZE=1 runs them on the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
VARNEL_TESTS=ON bash scripts/build.sh
dir=${VARNEL_BUILD_DIR:-build}
[ "${VARNEL_SANITIZE:-0}" = 1 ] && dir=${VARNEL_BUILD_DIR:-build-sanitize}
ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)"
