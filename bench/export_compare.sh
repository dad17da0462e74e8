#!/usr/bin/env bash
# export_compare.sh: the whole range (1800-01-01 .. 2200-12-31) exported on
# one thread by two builds side by side, each format at New York with a
# fixed offset (-05:00, so the zone's lookups cost next to nothing) and
# with America/New_York, written once to a file (in $TMPDIR, or the folder
# VARNEL_BENCH_DIR names, e.g. /dev/shm for a file in memory) and once to
# /dev/null as standard output (no writing to a disk: iCalendar writes six
# times the bytes of CSV, and a disk's write-back throttling can outweigh
# the formatting). The runs of the two builds alternate, and the best of
# each is kept (wall clock).
#
# With VARNEL_CALLGRIND=1 it also counts the instructions of ten years
# (2000-2009, 3,653 dates) under valgrind --tool=callgrind and prints them
# per date: a figure that the machine's load does not move.
#
# usage: bash bench/export_compare.sh <before-binary> <after-binary> [runs]

set -euo pipefail
before=${1:?usage: bash bench/export_compare.sh <before-binary> <after-binary> [runs]}
after=${2:?usage: bash bench/export_compare.sh <before-binary> <after-binary> [runs]}
runs=${3:-5}
for program in "$before" "$after"; do
  [ -x "$program" ] || { echo "export_compare: $program is not an executable" >&2; exit 1; }
done
work=$(mktemp -d "${VARNEL_BENCH_DIR:-${TMPDIR:-/tmp}}/export_compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
export VARNEL_THREADS=1

ms_of() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# run PROGRAM SINK ZONE FORMAT: one whole-range export.
run() {
  local program=$1 sink=$2 zone=$3 format=$4
  local args=(--lat 40.7128 --lon -74.006 --tz "$zone" --from 1800-01-01 --to 2200-12-31
    --format "$format")
  if [ "$sink" = file ]; then
    "$program" "${args[@]}" --output "$work/out.$format"
  else
    "$program" "${args[@]}" >/dev/null
  fi
}

printf '%-9s %-18s %-5s %12s %12s %7s\n' sink zone format "before (ms)" "after (ms)" ratio
for sink in file null; do
  for zone in -05:00 America/New_York; do
    for format in csv json ics text; do
      best_before='' best_after=''
      for ((i = 0; i < runs; i++)); do
        for side in before after; do
          program=$before
          [ "$side" = after ] && program=$after
          ms=$(ms_of run "$program" "$sink" "$zone" "$format")
          if [ "$side" = before ]; then
            if [ -z "$best_before" ] || ((ms < best_before)); then best_before=$ms; fi
          elif [ -z "$best_after" ] || ((ms < best_after)); then best_after=$ms; fi
        done
      done
      printf '%-9s %-18s %-5s %12s %12s %7s\n' "$sink" "$zone" "$format" "$best_before" \
        "$best_after" "$(awk -v a="$best_after" -v b="$best_before" 'BEGIN { printf "%.2f", a / b }')"
    done
  done
done

if [ "${VARNEL_CALLGRIND:-0}" = 1 ]; then
  echo
  printf '%-18s %-5s %16s %16s\n' zone format "before (Ir/date)" "after (Ir/date)"
  for zone in -05:00 America/New_York; do
    for format in csv json ics; do
      line=$(printf '%-18s %-5s' "$zone" "$format")
      for program in "$before" "$after"; do
        valgrind --tool=callgrind --callgrind-out-file="$work/cg" "$program" --lat 40.7128 \
          --lon -74.006 --tz "$zone" --from 2000-01-01 --to 2009-12-31 --format "$format" \
          --output "$work/out" 2>"$work/log"
        ir=$(awk '/Collected :/ { print $NF }' "$work/log")
        line+=$(printf ' %16d' $((ir / 3653)))
      done
      echo "$line"
    done
  done
fi
