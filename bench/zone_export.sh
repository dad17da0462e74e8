#!/usr/bin/env bash
# zone_export.sh: what a zone of the zone database costs an export against a
# fixed offset, as whole processes.
#
# For each program given: the whole range (1800-01-01 .. 2200-12-31) and the
# years 2038-01-01 .. 2200-12-31 (after the zone files' listed changes, where
# the zone's closing rule gives every offset) as CSV to a file at New York,
# once with --tz America/New_York and once with --tz -05:00, on one thread
# (VARNEL_THREADS=1) and on all cores. The runs of every program and zone
# take turns, round after round, so a busy spell of the machine falls on
# all of them alike. Each figure is min / median of the rounds (wall clock);
# the ratio is named zone over fixed offset, of the minima (goal <= 1.15).
#
# usage: bash bench/zone_export.sh [-n ROUNDS] VARNEL [VARNEL...]
#   e.g. bash bench/zone_export.sh build/driver/varnel /work/baseline/varnel

set -euo pipefail

rounds=7
if [ "${1:-}" = -n ]; then
  rounds=$2
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: bash bench/zone_export.sh [-n ROUNDS] VARNEL [VARNEL...]" >&2; exit 1; }
for program in "$@"; do
  [ -x "$program" ] || { echo "zone_export: $program is not an executable" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
site=(--lat 40.71 --lon -74.01 --format csv)
ranges=("1800-01-01 2200-12-31" "2038-01-01 2200-12-31")
zones=(America/New_York -05:00)
cores=$(nproc)

# ms COMMAND...: the wall-clock time of one run in milliseconds.
ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# min_median FILE: "min / median" of the numbers in FILE, one a line.
min_median() { sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%d / %d", v[1], v[int((NR + 1) / 2)] }'; }

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "rounds: $rounds"
printf '%-28s %-24s %-9s %-18s %-18s %s\n' program range threads America/New_York -05:00 ratio
for range in "${ranges[@]}"; do
  read -r from to <<<"$range"
  for threads in 1 "$cores"; do
    for ((round = 0; round < rounds; round++)); do
      index=0
      for program in "$@"; do
        for z in "${!zones[@]}"; do
          VARNEL_THREADS=$threads ms "$program" "${site[@]}" --tz "${zones[$z]}" --from "$from" \
            --to "$to" --output "$work/out.csv" >>"$work/$index.$z.$threads.$from"
        done
        index=$((index + 1))
      done
    done
    index=0
    for program in "$@"; do
      named="$work/$index.0.$threads.$from"
      fixed="$work/$index.1.$threads.$from"
      ratio=$(awk -v a="$(sort -n "$named" | head -1)" -v b="$(sort -n "$fixed" | head -1)" \
        'BEGIN { printf "%.3f", a / b }')
      printf '%-28s %-24s %-9s %-18s %-18s %s\n' "$program" "$from..$to" "$threads" \
        "$(min_median "$named")" "$(min_median "$fixed")" "$ratio"
      index=$((index + 1))
    done
  done
done
