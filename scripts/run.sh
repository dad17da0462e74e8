#!/usr/bin/env bash
# Sets up, builds and starts VARNEL. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh >/dev/null
exec "${VARNEL_BUILD_DIR:-build}/driver/varnel" "$@"
