#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every C++ source of the
# program, its tools and its tests, as compile_commands.json of the build in
# build/ (or $VARNEL_BUILD_DIR) compiles them. A finding of a check named in
# WarningsAsErrors fails the run; compiler warnings are shown, not failed on
# (the build itself fails on those). VARNEL_JOBS sets the parallel runs.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v run-clang-tidy >/dev/null || ! command -v clang-tidy >/dev/null; then
  echo "tidy: clang-tidy is not installed (Debian package clang-tidy)" >&2
  exit 1
fi
dir=${VARNEL_BUILD_DIR:-build}
# Configuring is enough: clang-tidy reads the sources, it needs no objects.
cmake -S . -B "$dir" >/dev/null
[ -f "$dir/compile_commands.json" ] || { echo "tidy: $dir/compile_commands.json is missing" >&2; exit 1; }

# Only the tree's own sources; the generated image catalogue is left out.
# run-clang-tidy always colours its findings: plain text unless on a terminal.
root=$(pwd | sed 's/[][\.*^$+?(){}|]/\\&/g')
esc=$'\e'
plain() { if [ -t 1 ]; then cat; else sed 's/\x1b\[[0-9;]*m//g'; fi; }
# A finding in a header comes once for every source that includes it: each
# finding (its first line and the lines after it up to the next finding) is
# shown once.
once() {
  awk -v esc="$esc" '
    function flush() { if (block != "" && !(block in seen)) { seen[block] = 1; printf "%s", block } }
    { line = $0; gsub(esc "\\[[0-9;]*m", "", line) }
    line ~ /^[^ ]+:[0-9]+:[0-9]+: (warning|error): / { flush(); block = "" }
    { block = block $0 "\n" }
    END { flush() }'
}
set +e
tree="^$root/(astro|text|platform|screen|terminal|present|driver|tools|tests|bench)/"
run-clang-tidy -quiet -j "${VARNEL_JOBS:-$(nproc)}" -p "$dir" -extra-arg=-Wno-error \
  -header-filter="$tree" "$tree" 2>&1 |
  grep -v -E "^($esc\[[0-9;]*m)*[0-9]+ warnings? generated\.|^clang-tidy(-[0-9]+)? .* -p=" |
  once | plain
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "tidy: clang-tidy reported errors (see above)" >&2
fi
exit "$status"
