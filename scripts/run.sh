#!/usr/bin/env bash
# Sets up, builds and starts VARNEL. Arguments are passed to the program.
# Only what running needs: the Debian packages of the program's build
# (scripts/setup.sh run) and the program target; scripts/test.sh brings the
# rest. Each step is named on standard error, with the build's progress, so
# that the program's own standard output (/N, --format ...) stays clean.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${VARNEL_BUILD_DIR:-build}
[ "${VARNEL_SANITIZE:-0}" = 1 ] && dir=${VARNEL_BUILD_DIR:-build-sanitize}

echo "==> [1/3] Checking the Debian packages that building VARNEL needs" >&2
bash scripts/setup.sh run
echo "==> [2/3] Building the program ($dir/driver/varnel)" >&2
bash scripts/build.sh varnel >&2
echo "==> [3/3] Starting $dir/driver/varnel${*:+ $*}" >&2
exec "$dir/driver/varnel" "$@"
