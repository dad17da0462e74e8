#!/usr/bin/env bash
# startup_compare.sh: the one-line mode (switch N) and --version of one or
# more builds as whole processes, beside /bin/true: wall time (hyperfine,
# Debian package hyperfine, over many runs after a warm-up; min and median,
# and the median as a multiple of /bin/true's), peak resident memory
# (/usr/bin/time -f %M, best of 20 runs) and instructions (valgrind
# --tool=callgrind, the whole process, the dynamic loader included).
# Each program runs from a private program directory with its own varnel.cfg.
#
# usage: bash bench/startup_compare.sh [runs] <varnel-binary>...

set -euo pipefail
runs=1000
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  runs=$1
  shift
fi
[ $# -gt 0 ] || { echo "usage: bash bench/startup_compare.sh [runs] <varnel-binary>..." >&2; exit 1; }
for tool in hyperfine valgrind /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "startup_compare: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# median_ms COMMAND...: hyperfine's min and median in ms.
timing() {
  hyperfine --shell=none --warmup 50 --runs "$runs" --export-json "$work/times.json" \
    --output=null "$*" >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
  awk '/"median"/ { gsub(/[",]/, ""); median = $2 } /"min"/ { gsub(/[",]/, ""); min = $2 }
    END { printf "%.3f %.3f", min * 1e3, median * 1e3 }' "$work/times.json"
}
peak_kb() {
  local best='' kb
  for _ in $(seq 20); do
    kb=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
    if [ -z "$best" ] || [ "$kb" -lt "$best" ]; then best=$kb; fi
  done
  echo "$best"
}
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    awk '/Collected :/ { print $NF }'
}

read -r true_min true_median <<<"$(timing /bin/true)"
printf '%-44s %9s %9s %7s %9s %12s\n' what "min ms" "median ms" "x true" "peak KB" instructions
printf '%-44s %9s %9s %7s %9s %12s\n' /bin/true "$true_min" "$true_median" 1.00 \
  "$(peak_kb /bin/true)" "$(instructions /bin/true)"
index=0
for varnel in "$@"; do
  [ -x "$varnel" ] || { echo "startup_compare: $varnel is not an executable" >&2; exit 1; }
  index=$((index + 1))
  dir="$work/$index"
  mkdir "$dir"
  cp "$varnel" "$dir/varnel"
  printf '33.82,-84.35,-5,1,9\r\n' >"$dir/varnel.cfg"
  "$dir/varnel" N >/dev/null || { echo "startup_compare: $varnel N failed" >&2; exit 1; }
  for args in N --version; do
    read -r min median <<<"$(timing "$dir/varnel" "$args")"
    printf '%-44s %9s %9s %7s %9s %12s\n' "$varnel $args" "$min" "$median" \
      "$(awk -v a="$median" -v b="$true_median" 'BEGIN { printf "%.2f", a / b }')" \
      "$(peak_kb "$dir/varnel" "$args")" "$(instructions "$dir/varnel" "$args")"
  done
done
