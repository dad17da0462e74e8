#!/usr/bin/env bash
# startup_compare.sh: the one-line mode (switch N) and --version of one or
# more builds as whole processes, beside /bin/true: wall time (hyperfine,
# Debian package hyperfine: rounds of [runs] runs after a warm-up, the
# commands taking turns round by round so that a change in the machine's
# load falls on all of them; the best round's median, the minimum, and that
# median as a multiple of /bin/true's), peak resident memory (/usr/bin/time
# -f %M, best of 20 runs) and instructions (valgrind --tool=callgrind, the
# whole process, the dynamic loader included). Each program runs from a
# private program directory with its own varnel.cfg.
#
# usage: bash bench/startup_compare.sh [runs [rounds]] <varnel-binary>...

set -euo pipefail
runs=300
rounds=6
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  runs=$1
  shift
  if [[ ${1:-} =~ ^[0-9]+$ ]]; then
    rounds=$1
    shift
  fi
fi
[ $# -gt 0 ] || { echo "usage: bash bench/startup_compare.sh [runs [rounds]] <varnel-binary>..." >&2; exit 1; }
for tool in hyperfine valgrind /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "startup_compare: $tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# timing COMMAND...: hyperfine's min and median of one round, in ms.
timing() {
  hyperfine --shell=none --warmup 20 --runs "$runs" --export-json "$work/times.json" \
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

# The commands: /bin/true, then each build's N and --version.
commands=("/bin/true")
names=("/bin/true")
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
    commands+=("$dir/varnel $args")
    names+=("$varnel $args")
  done
done
declare -a best_median best_min
for ((round = 0; round < rounds; round++)); do
  for i in "${!commands[@]}"; do
    read -r min median <<<"$(timing ${commands[$i]})"
    if [ -z "${best_median[$i]:-}" ] || awk -v a="$median" -v b="${best_median[$i]}" 'BEGIN { exit !(a < b) }'; then
      best_median[$i]=$median
    fi
    if [ -z "${best_min[$i]:-}" ] || awk -v a="$min" -v b="${best_min[$i]}" 'BEGIN { exit !(a < b) }'; then
      best_min[$i]=$min
    fi
  done
done
printf '%-44s %9s %9s %7s %9s %12s\n' what "min ms" "median ms" "x true" "peak KB" instructions
for i in "${!commands[@]}"; do
  # shellcheck disable=SC2086 # a command and its argument
  printf '%-44s %9s %9s %7s %9s %12s\n' "${names[$i]}" "${best_min[$i]}" "${best_median[$i]}" \
    "$(awk -v a="${best_median[$i]}" -v b="${best_median[0]}" 'BEGIN { printf "%.2f", a / b }')" \
    "$(peak_kb ${commands[$i]})" "$(instructions ${commands[$i]})"
done
