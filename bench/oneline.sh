#!/usr/bin/env bash
# oneline.sh: the one-line mode (switch N) of a built varnel as a whole
# process: start, configuration, today's computation and the lines on
# standard output. It runs with the real date (no libfaketime, whose preload
# would be timed too), from a private program directory holding a copy of
# the program and its varnel.cfg.
#
# usage: bash bench/oneline.sh <varnel-binary> [runs]
#
# Time: hyperfine when it is installed (Debian package hyperfine), else a
# loop of runs timed with date +%s%N (which counts the fork of the timer
# too). Peak memory: the maximum resident set size /usr/bin/time -v reports
# (Debian package time), best of several runs.

set -euo pipefail

varnel=${1:?usage: bash bench/oneline.sh <varnel-binary> [runs]}
runs=${2:-200}
[ -x "$varnel" ] || { echo "oneline: $varnel is not an executable" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$varnel" "$work/varnel"
printf '33.82,-84.35,-5,1,9\r\n' >"$work/varnel.cfg"
program="$work/varnel"

# The mode must work before it is timed.
"$program" N >"$work/out" || { echo "oneline: varnel N failed" >&2; exit 1; }
[ -s "$work/out" ] || { echo "oneline: varnel N wrote nothing" >&2; exit 1; }

if command -v hyperfine >/dev/null; then
  # Its remarks on outliers go to a file: on a shared machine there always are some.
  hyperfine --shell=none --warmup 20 --runs "$runs" --export-json "$work/times.json" \
    --output=null "$program N" >/dev/null 2>"$work/hyperfine.err" ||
    { cat "$work/hyperfine.err" >&2; exit 1; }
  awk '
    /"mean"/   { gsub(/[",]/, ""); mean = $2 }
    /"stddev"/ { gsub(/[",]/, ""); sd = $2 }
    /"min"/    { gsub(/[",]/, ""); min = $2 }
    /"median"/ { gsub(/[",]/, ""); median = $2 }
    END { printf "one-line mode (switch N), whole process, hyperfine: min %.2f ms, median %.2f ms, mean %.2f ms +- %.2f\n", min * 1e3, median * 1e3, mean * 1e3, sd * 1e3 }
  ' "$work/times.json"
  echo "  over $runs runs after 20 warm-up runs"
else
  : >"$work/times"
  for _ in $(seq 20); do "$program" N >/dev/null; done
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$program" N >/dev/null
    end=$(date +%s%N)
    echo $((end - start)) >>"$work/times"
  done
  sort -n "$work/times" | awk '{ v[NR] = $1 } END {
    printf "one-line mode (switch N), whole process, date loop: min %.2f ms, median %.2f ms over %d runs\n", v[1] / 1e6, v[int((NR + 1) / 2)] / 1e6, NR }'
  echo "  (hyperfine is not installed: the loop's times include starting the timer)"
fi

if [ -x /usr/bin/time ]; then
  best=''
  for _ in $(seq 10); do
    /usr/bin/time -v "$program" N >/dev/null 2>"$work/rusage"
    kb=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/rusage")
    if [ -z "$best" ] || [ "$kb" -lt "$best" ]; then best=$kb; fi
  done
  echo "one-line mode peak memory (maximum resident set size): $best KB, best of 10 runs"
else
  echo "one-line mode peak memory: /usr/bin/time is not installed (Debian package time)"
fi
