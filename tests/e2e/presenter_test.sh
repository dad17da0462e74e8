#!/usr/bin/env bash
# The terminal presenter end to end: runs tests/presenter_demo in a private
# tmux server, reads the pane back (characters and SGR colour codes) and
# checks the screen, the keys, the too-small message, resizing, Ctrl-Z, and
# that the terminal is usable again after SIGTERM, Ctrl-C, an abort and a
# normal end.
#
#   bash tests/e2e/presenter_test.sh <varnel-binary> <build-dir>
set -euo pipefail
unset TMUX  # a private server even when run from inside tmux

build=${2:?usage: presenter_test.sh <varnel-binary> <build-dir>}
demo="$build/tests/presenter_demo"
cells="$build/tests/pane_cells"
for program in "$demo" "$cells"; do
  [ -x "$program" ] || { echo "FAIL: $program is not built" >&2; exit 1; }
done
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d)
socket="$work/tmux.sock"
cat >"$work/tmux.conf" <<'EOF'
set -g status off
set -g default-terminal tmux-256color
set -g history-limit 100
EOF
tmx() { tmux -S "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

checks=0
fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  tmx capture-pane -p -t t >&2 || true
  exit 1
}
ok() { checks=$((checks + 1)); }

# Polls until the pane shows text (fixed string), or fails after a while.
wait_for_text() {
  local deadline=$((SECONDS + ${2:-15}))
  until tmx capture-pane -p -t t | grep -qF -- "$1"; do
    ((SECONDS < deadline)) || fail "the pane never showed: $1"
    sleep 0.05
  done
  ok
}
# Polls until a tmux format of the pane has a value.
wait_for_format() {
  local deadline=$((SECONDS + ${3:-15}))
  until [ "$(tmx display -p -t t "$1")" = "$2" ]; do
    ((SECONDS < deadline)) || fail "$1 stayed $(tmx display -p -t t "$1"), expected $2"
    sleep 0.05
  done
  ok
}
# expect_cells ROW COL COUNT TEXT STYLE: the cells hold TEXT, all in STYLE.
expect_cells() {
  local got
  got=$(tmx capture-pane -p -e -N -t t | "$cells" "$1" "$2" "$3") || fail "no cells at $1,$2"
  local want
  want=$(printf '%s\n%s\nuniform' "$4" "$5")
  [ "$got" = "$want" ] || fail "cells $1,$2 (+$3): got [$got], expected [$want]"
  ok
}
style() { echo "fg=$1 bg=$2 bold=0 blink=${3:-0} reverse=0"; }

# A shell in an 80 x 24 pane: the size most terminals open with.
tmx new-session -d -x 80 -y 24 -s t \
  "env -u ESCDELAY LC_ALL=C.UTF-8 PS1='varnel-test\$ ' bash --norc --noprofile"
wait_for_text 'varnel-test$'

# --- too small: the message, then the screen once enlarged
tmx send-keys -t t "'$demo'" Enter
wait_for_text 'VARNEL needs a terminal of at least 80 x 25 (this one is 80 x 24).'
wait_for_text 'Please enlarge the window.'
wait_for_format '#{alternate_on}' 1
tmx resize-window -t t -x 80 -y 25
wait_for_text 'VARNEL presenter demo - q quits'

check_screen() {
  expect_cells 1 1 31 'VARNEL presenter demo - q quits' "$(style 15 4)"
  expect_cells 25 80 1 '#' "$(style 11 0)"
  # the four frame styles: corners, lines and sides
  expect_cells 3 2 3 '┌──' "$(style 14 0)"
  expect_cells 3 19 1 '┐' "$(style 14 0)"
  expect_cells 4 2 1 '│' "$(style 14 0)"
  expect_cells 7 2 18 '└────────────────┘' "$(style 14 0)"
  expect_cells 3 22 2 '╔═' "$(style 14 0)"
  expect_cells 4 39 1 '║' "$(style 14 0)"
  expect_cells 7 39 1 '╝' "$(style 14 0)"
  expect_cells 3 42 2 '╒═' "$(style 14 0)"
  expect_cells 4 42 1 '│' "$(style 14 0)"
  expect_cells 7 59 1 '╛' "$(style 14 0)"
  expect_cells 3 62 2 '╓─' "$(style 14 0)"
  expect_cells 4 62 1 '║' "$(style 14 0)"
  expect_cells 7 79 1 '╜' "$(style 14 0)"
  expect_cells 5 4 7 'style 1' "$(style 7 0)"
  # PC colour n shows as terminal colour terminal[n]
  local terminal=(0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15)
  local n
  for n in $(seq 0 15); do
    expect_cells 9 $((2 + n * 4)) 3 "$(printf 'F%02d' "$n")" "$(style "${terminal[n]}" 0)"
  done
  for n in $(seq 0 7); do
    expect_cells 11 $((2 + n * 4)) 2 "B$n" "$(style 15 "${terminal[n]}")"
  done
  expect_cells 13 2 5 'BLINK' "$(style 11 0 1)"
  expect_cells 15 2 8 '·∙°☺♥█▓░' "$(style 7 0)"
}
check_screen
# the console's cursor, visible after "ready" on row 21
wait_for_format '#{cursor_flag} #{cursor_x},#{cursor_y}' '1 6,20'

# --- keys: tmux sends what a terminal sends, the demo shows the key string
count=0
press() {
  local want=$1
  shift
  tmx send-keys -t t "$@"
  count=$((count + 1))
  wait_for_text "keys: $count"
  expect_cells 17 7 ${#want} "$want" "$(style 11 0)"
}
press '00 3B' F1
press '00 44' F10
press '00 48' Up
press '00 50' Down
press '00 4B' Left
press '00 4D' Right
press '00 47' Home
press '00 4F' End
press '00 49' PPage
press '00 51' NPage
press '00 52' IC
press '00 53' DC
press '00 73' C-Left
press '00 74' C-Right
press '00 75' C-End
press '00 3B' M-1
press '00 43' M-9
press '00 44' M-0
press '0D' Enter
press '08' BSpace
press '09' Tab
press '1B' Escape
press '61' a
press '82' -l 'é'

# --- sounds: the console's bell and the error buzz each ring the terminal
clear_bell() {
  tmx new-window -d -t t
  tmx select-window -t t:1
  tmx select-window -t t:0
  tmx kill-window -t t:1
  wait_for_format '#{window_bell_flag}' 0
}
clear_bell
press '62' b
wait_for_format '#{window_bell_flag}' 1
clear_bell
press '65' e
wait_for_format '#{window_bell_flag}' 1

# --- resizing while it runs: larger keeps the screen, smaller shows the
# message, back to 80 x 25 draws everything again
tmx resize-window -t t -x 100 -y 30
wait_for_format '#{pane_width}x#{pane_height}' '100x30'
wait_for_text 'VARNEL presenter demo - q quits'
tmx resize-window -t t -x 79 -y 25
wait_for_text '(this one is 79 x 25)'
tmx resize-window -t t -x 80 -y 25
wait_for_text 'VARNEL presenter demo - q quits'
check_screen
expect_cells 17 7 2 '65' "$(style 11 0)"  # the last key, "e"

# --- Ctrl-Z gives the shell back; fg brings the whole screen back
tmx send-keys -t t C-z
wait_for_format '#{alternate_on}' 0
wait_for_text 'varnel-test$'
tmx send-keys -t t 'fg' Enter
wait_for_format '#{alternate_on}' 1
wait_for_text 'VARNEL presenter demo - q quits'
check_screen
press '00 3C' F2

# --- SIGTERM: the terminal is given back, the shell echoes and runs commands
demo_pid() {
  local shell_pid
  shell_pid=$(tmx display -p -t t '#{pane_pid}')
  ps -o pid= --ppid "$shell_pid" | tr -d ' '
}
pid=$(demo_pid)
[ -n "$pid" ] || fail "the demo is not running"
kill -TERM "$pid"
wait_for_format '#{alternate_on}' 0
# $? is the demo's status; the modes count is 2 when icanon and echo are on.
tmx send-keys -t t 'echo "usable-$((6*7))-$? modes-$(stty -a | tr " ;" "\n\n" | grep -cxE "icanon|echo")"' Enter
wait_for_text 'usable-42-143 modes-2'

# --- Ctrl-C ends it the same way
tmx send-keys -t t 'clear' Enter
tmx send-keys -t t "'$demo'" Enter
wait_for_text 'VARNEL presenter demo - q quits'
tmx send-keys -t t C-c
wait_for_format '#{alternate_on}' 0
tmx send-keys -t t 'echo "after-ctrl-c-$?"' Enter
wait_for_text 'after-ctrl-c-130'

# --- a fatal signal (abort) while the screen is up
tmx send-keys -t t 'clear' Enter
tmx send-keys -t t "'$demo'" Enter
wait_for_text 'VARNEL presenter demo - q quits'
tmx send-keys -t t A
wait_for_format '#{alternate_on}' 0
tmx send-keys -t t 'echo "after-abort-$? modes-$(stty -a | tr " ;" "\n\n" | grep -cxE "icanon|echo")"' Enter
wait_for_text 'after-abort-134 modes-2'

# --- q: the normal end
tmx send-keys -t t 'clear' Enter
tmx send-keys -t t "'$demo'" Enter
wait_for_text 'VARNEL presenter demo - q quits'
tmx send-keys -t t q
wait_for_format '#{alternate_on}' 0
tmx send-keys -t t 'echo "after-q-$? modes-$(stty -a | tr " ;" "\n\n" | grep -cxE "icanon|echo")"' Enter
wait_for_text 'after-q-0 modes-2'

echo "presenter_test: $checks checks passed"
