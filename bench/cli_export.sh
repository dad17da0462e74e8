#!/usr/bin/env bash
# cli_export.sh: the command line for scripts as a whole process.
#
#   - the whole range 1800-01-01 .. 2200-12-31 as CSV to a file (goal < 1.5 s)
#   - the same as JSON Lines (goal < 2 s)
#   - the same as a table and as iCalendar (no goal; for comparison)
#   - one date as JSON (goal < 5 ms), timed with hyperfine (Debian package
#     hyperfine) over many runs
#
# The site is New York with the zone database's America/New_York, so every
# date asks the zone for its offsets. The range runs are the best of several
# (wall clock; the range runs on all cores unless VARNEL_THREADS says how
# many threads, VARNEL_THREADS=1 for one).
#
# usage: bash bench/cli_export.sh <varnel-binary> [range-runs] [one-date-runs]

set -euo pipefail

varnel=${1:?usage: bash bench/cli_export.sh <varnel-binary> [range-runs] [one-date-runs]}
range_runs=${2:-5}
date_runs=${3:-300}
[ -x "$varnel" ] || { echo "cli_export: $varnel is not an executable" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
site=(--lat 40.71 --lon -74.01 --tz America/New_York)
range=(--from 1800-01-01 --to 2200-12-31)

# best_of RUNS COMMAND...: the shortest wall-clock time in milliseconds.
best_of() {
  local runs=$1 best='' start end ms
  shift
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || ((ms < best)); then best=$ms; fi
  done
  echo "$best"
}

printf '%-44s %10s %8s\n' "what" "best (ms)" "goal"
for format in csv json text ics; do
  out="$work/range.$format"
  ms=$(best_of "$range_runs" "$varnel" "${site[@]}" "${range[@]}" --format "$format" --output "$out")
  lines=$(wc -l <"$out")
  goal='-'
  [ "$format" = csv ] && goal='< 1500'
  [ "$format" = json ] && goal='< 2000'
  printf '%-44s %10s %8s\n' "whole range as $format ($lines lines)" "$ms" "$goal"
done

one_date="$varnel ${site[*]} --date 2027-03-14 --format json"
$one_date >/dev/null || { echo "cli_export: one date failed" >&2; exit 1; }
if command -v hyperfine >/dev/null; then
  hyperfine --shell=none --warmup 20 --runs "$date_runs" --export-json "$work/times.json" \
    --output=null "$one_date" >/dev/null 2>"$work/hyperfine.err" ||
    { cat "$work/hyperfine.err" >&2; exit 1; }
  awk '
    /"min"/    { gsub(/[",]/, ""); min = $2 }
    /"median"/ { gsub(/[",]/, ""); median = $2 }
    END { printf "%-44s %10s %8s\n", "one date as JSON, whole process (min / median)",
          sprintf("%.2f / %.2f", min * 1000, median * 1000), "< 5" }
  ' "$work/times.json"
else
  ms=$(best_of 50 $one_date)
  printf '%-44s %10s %8s\n' "one date as JSON (best of 50, date +%s%N)" "$ms" "< 5"
fi
