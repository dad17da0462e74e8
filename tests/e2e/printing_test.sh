#!/usr/bin/env bash
# Printing from the screen run end to end, in an 80 x 25 tmux pane: the long
# printout of one date through a pipe, and the printer failures of the
# interactive run (a full device, a printer that cannot be opened, a spooler
# that fails or does not exist): the message box, the screen given back
# exactly, and the program going on.
#
#   bash tests/e2e/printing_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8  # ${#text} counts characters, not bytes
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

start_shell
atlanta=$(new_progdir atlanta '33.82,-84.35,-5,1,8')

# one_date_results: from the date-entry screen, today's results (F10).
one_date_results() {
  tmx send-keys -t t F10
  wait_for_results 'Saturday, January 1, 2000'
}

# long_printout: from the results, a fresh date-entry screen, F5 and F10.
long_printout() {
  tmx send-keys -t t F10
  wait_for_date_entry
  tmx send-keys -t t F5
  wait_for_cells 25 13 'Long Printout '
  tmx send-keys -t t F10
}

# ------------------------------------------------------------------------
# The long printout of one date through a spooler command.

printout="$work/piped.prn"
printer="|cat >'$printout'"
start_varnel "$atlanta" /L
wait_for_date_entry
one_date_results
results=$(settled_capture)
long_printout
wait_for_results 'Saturday, January 1, 2000'
expect_screen "$results" "the results of a printed date differ from those of the same date unprinted"
# The job ends with the run: form feed and reset, then the spooler's input
# is closed.
printout_complete() {
  [ "$(tail -c 5 "$printout" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "0a0d0c1b40" ]
}
poll 10 "the printout to end with LF CR, form feed, Esc @" printout_complete
# LF CR line ends: split at LF, every line after the first starts with CR.
expected_printout() {
  printf '\033@VARNEL Version 3.6\n'
  printf '\rLatitude +33:49   Longitude  -84:21\n'
  printf '\r\n'
  printf '\r         RA      DEC    Rise   Twi    Azi    Set    Twi    Azi   HrDrk    EqnT\n'
  printf '\r%s\n' "$(printf '%.0s-' $(seq 80))"
  printf '\r01/01/00   JD 2451545\n'
  printf '\rSun     18:46  -23.01   7:42   6:13  117.5  17:39  19:08   242.6   11.1  -3m 18s\n'
  printf '\rMoon    15:23  -13.38   3:07         102.5  14:25          255.4\n'
  printf '\r        Age 25.5 days   Colong 220  Waning Crescent\n'
  printf '\r\014\033@'
}
cmp -s "$printout" <(expected_printout) ||
  fail "the printout differs: $(diff <(expected_printout | od -c) <(od -c "$printout") | head -20)"
ok
tmx send-keys -t t Escape
wait_for_end
printer=''

# ------------------------------------------------------------------------
# Printer failures: the box over the middle of the results (yellow on blue,
# the message centred on row 15), the bell, a key gives the screen back as
# it was, the printout is given up and the program goes on.

box_style=$(style 11 4)
# printer_failure DESTINATION MESSAGE COLUMN
printer_failure() {
  printer=$1
  start_varnel "$atlanta" /L
  wait_for_date_entry
  one_date_results
  local unprinted
  unprinted=$(settled_capture)
  clear_bell
  long_printout
  wait_for_text 'Press any key to continue'
  wait_for_cells 15 "$3" "$2"
  expect_cells 15 "$3" "$2" "$box_style"
  expect_cells 18 29 'Press any key to continue' "$(style 15 4)"
  expect_cells 13 22 '╓' "$box_style"
  expect_cells 19 60 '╜' "$box_style"
  wait_for_bell
  # Under the box, the results of the date are complete.
  expect_text 4 18 'Saturday, January 1, 2000'
  expect_text 22 49 'Waning Crescent'
  tmx send-keys -t t Space
  expect_screen "$unprinted" "the screen under the \"$2\" box was not given back as it was"
  # The program goes on: another date, and the end at the user's wish.
  tmx send-keys -t t F10
  wait_for_date_entry
  one_date_results
  expect_screen "$unprinted" "the next date's results differ"
  tmx send-keys -t t Escape
  wait_for_end
  printer=''
}

printer_failure /dev/full 'Out of paper' 34
printer_failure "$work/no-such-directory/printout" 'Time out' 36
printer_failure '|false' 'I/O error' 36
printer_failure "|'$work/no-such-spooler'" 'I/O error' 36

e2e_finish
