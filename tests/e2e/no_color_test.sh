#!/usr/bin/env bash
# NO_COLOR: set to anything non-empty, the screens start in monochrome, cell
# for cell as switch M gives them; empty or unset, in colour.
#
#   bash tests/e2e/no_color_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

start_shell
dir=$(new_progdir site '33.82,-84.35,-5,1,9')

# date_entry_screen NAME [ENV-ASSIGNMENTS...] -- [SWITCHES...]: the settled
# date-entry screen of a run without the title, cells and colours, kept in
# $work/NAME.
date_entry_screen() {
  local name=$1 assignments=()
  shift
  while [ "$1" != -- ]; do
    assignments+=("$1")
    shift
  done
  shift
  runs=$((runs + 1))
  tmx send-keys -t t "clear; cd '$dir' && env -u NO_COLOR ${assignments[*]} LD_PRELOAD=$(printf %q "$libfaketime") FAKETIME='@$today' ./varnel /L $*; echo \"run-$runs-ended-\$?\"" Enter
  wait_for_format '#{alternate_on}' 1
  wait_for_date_entry
  settled_capture >"$work/$name"
  tmx send-keys -t t F6
  wait_for_end
}

date_entry_screen colour --
date_entry_screen switch_m -- /M
colour=$work/colour switch_m=$work/switch_m
cmp -s "$colour" "$switch_m" && fail "switch M shows the same cells as the colour screen"
ok
for value in 1 true 0 no; do
  date_entry_screen screen "NO_COLOR=$value" --
  screen=$work/screen
  cmp -s "$screen" "$switch_m" || fail "NO_COLOR=$value is not the screen of switch M: $(diff "$screen" "$switch_m" | head -5 | cat -v)"
  ok
done
date_entry_screen screen "NO_COLOR=" --
cmp -s "$screen" "$colour" || fail "an empty NO_COLOR is not the colour screen"
ok
# With switch M too, nothing changes.
date_entry_screen screen "NO_COLOR=1" -- /M
cmp -s "$screen" "$switch_m" || fail "NO_COLOR with switch M is not the screen of switch M"
ok

e2e_finish
