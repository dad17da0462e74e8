#!/usr/bin/env bash
# Ways out and waits that must never trap the user, end to end in an 80 x 25
# tmux pane: Esc, F6 and Alt+6 with a date field left invalid; a function
# key whose bytes arrive in pieces; keys typed ahead that must not reach the
# shell; a hangup while SIGHUP is ignored; printers that take nothing (a
# named pipe nobody reads, a spooler that stops reading), on the screen and
# under switch P.
#
#   bash tests/e2e/mends_screens_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8  # ${#text} counts characters, not bytes
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

start_shell
site='33.82,-84.35,-5,1,9'  # a run count past 8: the runs leave the file alone
atlanta=$(new_progdir atlanta "$site")
expect_site_unchanged() { expect_file "$atlanta/varnel.cfg" "$site\\r\\n"; }

# ------------------------------------------------------------------------
# A month of 99 is refused by F10, but Esc, F6 and Alt+6 (Esc and 6 at once)
# end the program at once, without a buzz.

for key in Escape F6 M-6; do
  start_varnel "$atlanta" /L
  wait_for_date_entry
  tmx send-keys -t t 9 9
  wait_for_cells 11 31 '99'
  clear_bell
  tmx send-keys -t t F10
  wait_for_bell
  expect_text 11 31 '99'
  tmx send-keys -t t "$key"
  wait_for_end
done
# A day left at 0 in a range, and Esc there.
start_varnel "$atlanta" /L
wait_for_date_entry
tmx send-keys -t t F8
wait_for_text 'Begin'
tmx send-keys -t t Enter Enter Enter Enter 0 0
wait_for_cells 15 41 '00'
tmx send-keys -t t Escape
wait_for_end
expect_site_unchanged

# ------------------------------------------------------------------------
# F10's sequence Esc [ 2 1 ~ with 40 ms between its bytes, as over a slow
# link: read as F10, not as Esc followed by junk.

start_varnel "$atlanta" /L
wait_for_date_entry
for byte in 1b 5b 32 31 7e; do
  tmx send-keys -t t -H "$byte"
  sleep 0.04
done
wait_for_results 'Saturday, January 1, 2000'
# Any key ends the program from the results; what was typed after it is
# thrown away, not run by the shell.
tmx send-keys -t t x 'echo LEAKED-$((6*7))' Enter
wait_for_end
pane_lacks 'LEAKED-42' || fail "keys typed for the program reached the shell"
ok

# ------------------------------------------------------------------------
# A hangup while SIGHUP is ignored: the program ends at once with status 129
# instead of spinning, and the configuration stays as it was.

cat >"$work/hangup.sh" <<EOF
trap '' HUP
cd '$atlanta'
sh -c 'echo \$\$ >"$work/hangup.pid"; exec ./varnel /L'
echo \$? >"$work/hangup.status"
EOF
hangup_pane_has() { tmx capture-pane -p -t h | grep -qF -- "$1"; }
hangup_case() {
  rm -f "$work/hangup.pid" "$work/hangup.status"
  tmx new-session -d -x 80 -y 25 -s h \
    "env -u ESCDELAY -u VARNEL_PRINTER LC_ALL=C.UTF-8 bash --norc --noprofile '$work/hangup.sh'"
  poll 15 "the date-entry screen in the hangup session" hangup_pane_has 'F6 - Exit'
  [ -z "${1:-}" ] || tmx send-keys -t h "$1"
  [ -z "${2:-}" ] || poll 15 "\"$2\" in the hangup session" hangup_pane_has "$2"
  local pid
  pid=$(cat "$work/hangup.pid")
  tmx kill-session -t h
  poll 10 "the program to end after the hangup" test -s "$work/hangup.status"
  [ "$(cat "$work/hangup.status")" = 129 ] ||
    fail "the hangup ended the program with status $(cat "$work/hangup.status"), expected 129"
  ok
  ! kill -0 "$pid" 2>/dev/null || fail "the program is still running after the hangup"
  ok
  expect_site_unchanged
}
hangup_case                    # waiting in the date entry
hangup_case F2 'International' # in the setup screen, with the site not yet saved
hangup_case F1 'HELP FOR THE INPUT SCREEN - 1'

# ------------------------------------------------------------------------
# Printers that take nothing: the box says "Time out" after the time-out
# (shortened here to one second), the key gives the results back and the
# program goes on; Esc ends a long wait at once.

fifo="$work/printer.fifo"
mkfifo "$fifo"
box_style=$(style 11 4)
# printer_times_out DESTINATION: F5, F10, then the "Time out" box.
printer_times_out() {
  printer=$1
  start_varnel "$atlanta" /L
  wait_for_date_entry
  tmx send-keys -t t F5
  wait_for_cells 25 13 'Long Printout '
  tmx send-keys -t t F10
  wait_for_results 'Saturday, January 1, 2000'
  wait_for_cells 15 36 'Time out' 10
  expect_cells 15 36 'Time out' "$box_style"
  expect_text 18 29 'Press any key to continue'
  expect_text 22 49 'Waning Crescent'
  tmx send-keys -t t Space
  wait_for_no_text 'Press any key to continue'
  wait_for_text 'F3 - Definitions'
  # Another date without a printout, then the end.
  tmx send-keys -t t F10
  wait_for_date_entry
  tmx send-keys -t t F10
  wait_for_results 'Saturday, January 1, 2000'
  tmx send-keys -t t Escape
  wait_for_end
  printer=''
}
tmx send-keys -t t 'export VARNEL_PRINTER_TIMEOUT=1' Enter
printer_times_out "$fifo"         # nobody reads the named pipe
printer_times_out '|sleep 20'     # the spooler never reads its input

# A range with a short printout into a spooler that never reads: once the
# pipe is full the box comes, the range goes on without its printout, and
# Esc stops it.
printer='|sleep 20'
start_varnel "$atlanta" /L
wait_for_date_entry
tmx send-keys -t t F9
wait_for_cells 25 13 'Short Printout'
tmx send-keys -t t Enter Enter Home 1800 Enter 12 Enter 31 Enter Home 2200
wait_for_cells 15 50 '2200'
tmx send-keys -t t F10
wait_for_cells 15 36 'Time out' 60
tmx send-keys -t t Space
wait_for_no_text 'Press any key to continue'
tmx send-keys -t t Escape
wait_for_date_entry
tmx send-keys -t t Escape
wait_for_end
printer=''
expect_site_unchanged

# A long time-out, and Esc while the program waits: the box at once.
tmx send-keys -t t 'export VARNEL_PRINTER_TIMEOUT=120' Enter
printer=$fifo
start_varnel "$atlanta" /L
wait_for_date_entry
tmx send-keys -t t F5
wait_for_cells 25 13 'Long Printout '
tmx send-keys -t t F10
wait_for_results 'Saturday, January 1, 2000'
sleep 0.5
pane_lacks 'Press any key to continue' || fail "the box came before the time-out"
ok
tmx send-keys -t t Escape
wait_for_cells 15 36 'Time out' 5
tmx send-keys -t t Space
wait_for_no_text 'Press any key to continue'
tmx send-keys -t t Escape
wait_for_end
printer=''
tmx send-keys -t t 'unset VARNEL_PRINTER_TIMEOUT' Enter

# ------------------------------------------------------------------------
# Switch P to the same printers: "Printer error.", the bell, the destination
# and why, status 1, within seconds.

while IFS='|' read -r destination reason; do
  destination=${destination//@/|}
  rm -f "$work/p.err"
  SECONDS_BEFORE=$SECONDS
  status=0
  (cd "$atlanta" && VARNEL_PRINTER="$destination" VARNEL_PRINTER_TIMEOUT=1 \
    timeout 30 ./varnel /P </dev/null >"$work/p.out" 2>"$work/p.err") || status=$?
  [ "$status" = 1 ] || fail "/P to $destination ended with status $status, expected 1"
  ok
  ((SECONDS - SECONDS_BEFORE < 10)) || fail "/P to $destination took $((SECONDS - SECONDS_BEFORE)) s"
  ok
  printf 'Printer error.\n\aVARNEL_PRINTER=%s: %s\n' "$destination" "$reason" >"$work/p.want"
  cmp -s "$work/p.err" "$work/p.want" ||
    fail "/P to $destination: standard error is [$(od -An -c "$work/p.err" | tr -s ' ')]"
  ok
  [ ! -s "$work/p.out" ] || fail "/P to $destination wrote on standard output"
  ok
done <<EOF
$fifo|took nothing for 1 seconds (no program reads the named pipe)
@sleep 20|took nothing for 1 seconds
/nonexistent/x.prn|No such file or directory
EOF
expect_site_unchanged

e2e_finish
