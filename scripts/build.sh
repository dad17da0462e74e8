#!/usr/bin/env bash
# Configures and builds VARNEL into build/ (or $VARNEL_BUILD_DIR).
# VARNEL_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
dir=${VARNEL_BUILD_DIR:-build}
if [ "${VARNEL_SANITIZE:-0}" = 1 ]; then
  sanitize=ON
  dir=${VARNEL_BUILD_DIR:-build-sanitize}
fi

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNEL_SANITIZE="$sanitize" -DVARNEL_WERROR="${VARNEL_WERROR:-OFF}" \
  -DVARNEL_BENCH="${VARNEL_BENCH:-OFF}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
