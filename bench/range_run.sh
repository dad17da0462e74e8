#!/usr/bin/env bash
# range_run.sh: the screen run of a built varnel, timed in a private tmux
# server at 80 x 25, "today" fixed with libfaketime:
#   (a) start-up with switch L until the date-entry screen shows;
#   (b) a range run of 01-01-1800 .. 12-31-2200 with F9 (short printout, no
#       pause), from the F10 key until the date-entry screen is back, once
#       with the printout into a plain file and once into /dev/null.
#
# usage: bash bench/range_run.sh <varnel-binary> [start-ups] [range runs]
#
# With RANGE_RUN_KEEP=<path> set, the plain-file printout of the last range
# run is kept there (to compare the printouts of two builds byte for byte).
#
# It builds nothing. The screen is read with tmux capture-pane, so every
# time that ends at "the screen shows" is found by polling: one poll (one
# capture-pane) takes a few milliseconds, printed as the resolution. The
# start-up's own start is a direct timestamp written by the pane's shell
# just before it runs the program; the end of the printout is read directly
# from the printout file's modification time.

set -euo pipefail

varnel=${1:?usage: bash bench/range_run.sh <varnel-binary> [start-ups] [range runs]}
startups=${2:-20}
ranges=${3:-3}
[ -x "$varnel" ] || { echo "range_run: $varnel is not an executable" >&2; exit 1; }
for tool in tmux; do
  command -v "$tool" >/dev/null || { echo "range_run: $tool is not installed" >&2; exit 1; }
done
source "$(dirname "$0")/../tests/e2e/fake_today.sh"
find_libfaketime || exit 1
unset TMUX  # a private server even when run from inside tmux
export LC_ALL=C.UTF-8  # the pane's box characters count as one column each

today='2000-01-01 12:00:00'
work=$(mktemp -d)
socket="$work/tmux.sock"
prog="$work/prog"
mkdir -p "$prog"
cp "$varnel" "$prog/varnel"
# A run count of 8 or more: the file is only read, never written back.
printf '33.82,-84.35,-5,1,9\r\n' >"$prog/varnel.cfg"
cat >"$work/tmux.conf" <<'EOF'
set -g status off
set -g default-terminal tmux-256color
EOF

tmx() { tmux -S "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

now_ns() { date +%s%N; }
pane_has() { tmx capture-pane -p -t b | grep -qF -- "$1"; }
ms() { awk -v ns="$1" 'BEGIN { printf "%.1f", ns / 1e6 }'; }

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND as fast as it goes.
wait_until() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "range_run: timed out waiting for $what; the pane shows:" >&2
      tmx capture-pane -p -t b >&2 || true
      exit 1
    fi
  done
}
pane_lacks() { ! pane_has "$1"; }

# best and median of a list of milliseconds, one a line
summary() { sort -n | awk '{ v[NR] = $1 } END { printf "best %.1f ms, median %.1f ms over %d", v[1], v[int((NR + 1) / 2)], NR }'; }

tmx new-session -d -x 80 -y 25 -s b "env LC_ALL=C.UTF-8 TZ=UTC PS1='bench\$ ' bash --norc --noprofile"
wait_until 10 "the shell" pane_has 'bench$'

# The resolution: how long one poll of the screen takes.
t0=$(now_ns)
for _ in $(seq 20); do pane_has 'no such text' || true; done
poll_ns=$((($(now_ns) - t0) / 20))
echo "range_run: one poll of the screen takes $(ms "$poll_ns") ms (the resolution of every time below)"

# start_varnel PRINTER: the program at its date-entry screen; PRINTER is the
# printout's destination ("" for none). Leaves the shell's start timestamp
# in $work/started.
start_varnel() {
  local environment="env -u VARNEL_PRINTER"
  [ -z "$1" ] || environment="env VARNEL_PRINTER=$(printf '%q' "$1")"
  tmx send-keys -t b "clear; cd '$prog' && date +%s%N >'$work/started' && $environment LD_PRELOAD=$(printf '%q' "$libfaketime") FAKETIME='@$today' ./varnel L; echo varnel-ended" Enter
}
stop_varnel() {
  tmx send-keys -t b F6
  wait_until 15 "the program to end" pane_has 'varnel-ended'
  tmx send-keys -t b clear Enter
  wait_until 10 "the shell" pane_lacks 'varnel-ended'
}

# ---------------------------------------------------------------- start-up

: >"$work/startups"
for _ in $(seq "$startups"); do
  rm -f "$work/started"
  start_varnel ''
  wait_until 15 "the date-entry screen" pane_has 'Enter date:'
  shown=$(now_ns)
  started=$(cat "$work/started")
  ms $((shown - started)) >>"$work/startups"
  echo >>"$work/startups"
  stop_varnel
done
echo "start-up to the date-entry screen (switch L): $(summary <"$work/startups") start-ups"

# --------------------------------------------------------------- range run

# type_range: F9, then the six fields; each field is typed from its first
# position (Home), Enter moving on to the next.
type_range() {
  tmx send-keys -t b F9
  wait_until 10 "the range frame" pane_has 'Begin'
  tmx send-keys -t b Home 01 Enter Home 01 Enter Home 1800 Enter Home 12 Enter Home 31 Enter Home 2200
  wait_until 10 "the typed dates" range_typed
}
range_typed() {
  local begin end
  begin=$(tmx capture-pane -p -t b -S 10 -E 10)
  end=$(tmx capture-pane -p -t b -S 14 -E 14)
  [ "${begin:30:2}${begin:40:2}${begin:49:4}" = "01011800" ] &&
    [ "${end:30:2}${end:40:2}${end:49:4}" = "12312200" ]
}

# range_run PRINTER LABEL: one timed range run per call, into PRINTER.
range_run() {
  local printer=$1 label=$2
  : >"$work/runs"
  : >"$work/printed"
  for _ in $(seq "$ranges"); do
    [ "$printer" = /dev/null ] || rm -f "$printer"
    start_varnel "$printer"
    wait_until 15 "the date-entry screen" pane_has 'Enter date:'
    type_range
    local pressed back
    pressed=$(now_ns)
    tmx send-keys -t b F10
    wait_until 30 "the results screen" pane_lacks 'Enter date:'
    wait_until 120 "the date-entry screen after the run" pane_has 'Enter date:'
    back=$(now_ns)
    ms $((back - pressed)) >>"$work/runs"
    echo >>"$work/runs"
    if [ "$printer" != /dev/null ]; then
      local written
      written=$(stat -c '%.9Y' "$printer" | tr -d .)
      ms $((written - pressed)) >>"$work/printed"
      echo >>"$work/printed"
    fi
    stop_varnel
  done
  echo "range run 01-01-1800 .. 12-31-2200, short printout to $label: F10 to the date-entry screen: $(summary <"$work/runs") runs"
  if [ -s "$work/printed" ]; then
    local lines
    lines=$(wc -l <"$printer")
    [ -z "${RANGE_RUN_KEEP:-}" ] || cp "$printer" "$RANGE_RUN_KEEP"
    echo "  F10 to the printout's last write (file time): $(summary <"$work/printed") runs; $lines lines, $(wc -c <"$printer") bytes"
  fi
}

range_run "$work/printout.prn" "a plain file"
range_run /dev/null /dev/null
