#!/usr/bin/env bash
# chart.sh: a year's chart (--chart) of a built varnel as a whole process:
# start, zone, 366 computed dates and the drawing, once for the terminal
# chart (standard output to /dev/null: the plain text, at 80 and at 366
# columns) and once as an SVG written to a file (through its temporary file
# and rename). Goals: under 50 ms for the terminal, under 100 ms for the SVG.
#
# usage: bash bench/chart.sh <varnel-binary> [runs]
#
# Time: hyperfine when it is installed (Debian package hyperfine), else a
# loop of runs timed with date +%s%N (which counts the fork of the timer too).

set -euo pipefail

varnel=${1:?usage: bash bench/chart.sh <varnel-binary> [runs]}
runs=${2:-100}
[ -x "$varnel" ] || { echo "chart: $varnel is not an executable" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
site="--lat 40.7 --lon -74 --tz America/New_York --date 2027-01-01"

# Each command must work before it is timed.
"$varnel" --chart $site >"$work/chart.txt" || { echo "chart: --chart failed" >&2; exit 1; }
"$varnel" --chart $site --format svg --output "$work/chart.svg" || { echo "chart: --format svg failed" >&2; exit 1; }
[ -s "$work/chart.txt" ] && [ -s "$work/chart.svg" ] || { echo "chart: nothing written" >&2; exit 1; }

declare -a names commands
names+=("terminal chart, 80 columns")
commands+=("env COLUMNS=80 LINES=25 $varnel --chart $site")
names+=("terminal chart, 366 columns")
commands+=("env COLUMNS=366 LINES=60 $varnel --chart $site")
names+=("SVG to a file")
commands+=("$varnel --chart $site --format svg --output $work/timed.svg")

for i in "${!names[@]}"; do
  if command -v hyperfine >/dev/null; then
    hyperfine --shell=none --warmup 10 --runs "$runs" --export-json "$work/times.json" \
      --output=null "${commands[$i]}" >/dev/null 2>"$work/hyperfine.err" ||
      { cat "$work/hyperfine.err" >&2; exit 1; }
    awk -v name="${names[$i]}" '
      /"mean"/   { gsub(/[",]/, ""); mean = $2 }
      /"stddev"/ { gsub(/[",]/, ""); sd = $2 }
      /"min"/    { gsub(/[",]/, ""); min = $2 }
      /"median"/ { gsub(/[",]/, ""); median = $2 }
      END { printf "%s, whole process, hyperfine: min %.2f ms, median %.2f ms, mean %.2f ms +- %.2f\n", name, min * 1e3, median * 1e3, mean * 1e3, sd * 1e3 }
    ' "$work/times.json"
  else
    : >"$work/times"
    for _ in $(seq "$runs"); do
      start=$(date +%s%N)
      ${commands[$i]} >/dev/null
      end=$(date +%s%N)
      echo $((end - start)) >>"$work/times"
    done
    sort -n "$work/times" | awk -v name="${names[$i]}" '{ v[NR] = $1 } END {
      printf "%s, whole process, date loop: min %.2f ms, median %.2f ms over %d runs\n", name, v[1] / 1e6, v[int((NR + 1) / 2)] / 1e6, NR }'
  fi
done
echo "  over $runs runs each; SVG size $(wc -c <"$work/chart.svg") bytes"
