#!/usr/bin/env bash
# The screen run end to end, in an 80 x 25 tmux pane: the first run's setup
# screen and the file it writes, the title sequence, the date-entry screen
# and its function keys, one date's results cell for cell, the definitions
# over them, ranges with and without pause, a refused entry, a terminal that
# is too small or resized, and keys the screens do not know.
#
#   bash tests/e2e/interactive_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8  # ${#text} counts characters, not bytes
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

start_shell

# ------------------------------------------------------------------------
# First run without a configuration: the zone list, a zone by its hot key,
# latitude and longitude typed into their fields, F10, and the real title.

dir=$(new_progdir pacific)
start_varnel "$dir"
wait_for_text 'International'
expect_text 25 4 '<Esc> - Exit Setup'
# The list: Eastern under the bar (79h), the others with their hot letters.
bar_style=$(style 12 7)
hot_style=$(style 6 0)
expect_cells 9 34 'Eastern      ' "$bar_style"
items=(Atlantic Eastern Central Mountain Pacific International)
for i in 0 2 3 4 5; do
  expect_cells $((8 + i)) 34 "${items[i]:0:1}" "$hot_style"
  expect_cells $((8 + i)) 35 "${items[i]:1}" "$label_style"
done
[ ! -e "$dir/varnel.cfg" ] || fail "the setup wrote a file before it was accepted"

tmx send-keys -t t p
wait_for_cells 16 42 '+33:49'
expect_cells 12 34 'Pacific      ' "$bar_style"
expect_cells 9 34 'E' "$hot_style"
expect_cells 9 35 'astern' "$label_style"
# The named-zone panel with the first-run texts, in bright white.
bright_style=$(style 15 0)
expect_cells 16 42 '+33:49' "$bright_style"
expect_cells 18 42 '- 84:21' "$bright_style"
expect_cells 21 42 'Y' "$bright_style"
expect_cursor 16 42
# "?## ##": the blank position keeps its ":"; a typed "n" becomes "N".
tmx send-keys -t t '+3405' Enter
expect_cursor 18 42
tmx send-keys -t t -- '-11815' Enter
expect_cursor 21 42
tmx send-keys -t t n
wait_for_cells 21 42 'N'
expect_text 16 42 '+34:05'
expect_text 18 42 '-118:15'
tmx send-keys -t t F10

# The title sequence: the title with its version, the star field dissolving
# over it, the logo, the empty frame, and then the date-entry screen. A key
# ends each wait (the frame's wait is let run: its key could reach the form).
wait_for_cells 25 70 'Version 3.6'
expect_file "$dir/varnel.cfg" '34.08,-118.25,-8,0,1\r\n'
tmx send-keys -t t Space
wait_for_no_text 'Version 3.6'
tmx send-keys -t t Space
wait_for_cells 4 29 '║ ║ ╔═╗ ╔═╗ ╔╗║ ╔═ ║'
tmx send-keys -t t Space
wait_for_cells 8 10 '┌────'
wait_for_date_entry
expect_date_fields '1 ' '1 ' '2000'
expect_cursor 11 31
# The DEFAULTS panel: the site in yellow, only "IS NOT" highlighted.
expect_cells 17 25 '+34:05' "$value_style"
expect_cells 19 24 '-118:15' "$value_style"
expect_cells 17 44 'Pacific' "$value_style"
expect_cells 19 33 'Daylight time system ' "$(style 2 0)"  # the panel's own green
expect_cells 19 54 'IS NOT' "$value_style"
expect_cells 19 60 ' in effect.' "$(style 2 0)"
tmx send-keys -t t Escape
wait_for_end
expect_file "$dir/varnel.cfg" '34.08,-118.25,-8,0,1\r\n'

# ------------------------------------------------------------------------
# A second first run: the zone chosen with the arrows, the texts accepted.

dir=$(new_progdir central)
start_varnel "$dir" /L
wait_for_text 'International'
expect_cells 9 34 'Eastern      ' "$bar_style"
tmx send-keys -t t Down
wait_for_cells 10 34 'Central'
expect_cells 10 34 'Central      ' "$bar_style"
expect_cells 9 34 'E' "$hot_style"
tmx send-keys -t t Down
wait_for_cells 11 34 'Mountain'
expect_cells 11 34 'Mountain     ' "$bar_style"
tmx send-keys -t t Up
poll 5 "the bar back on Central" eval 'capture_styled | "$cells" 10 34 13 | grep -qxF "$bar_style"'
tmx send-keys -t t Enter
wait_for_cells 16 42 '+33:49'
expect_cursor 16 42
tmx send-keys -t t F10
wait_for_date_entry  # no title under /L
expect_file "$dir/varnel.cfg" '33.82,-84.35,-6,1,1\r\n'
expect_cells 17 25 '+33:49' "$value_style"
expect_cells 19 25 '-84:21' "$value_style"
expect_cells 17 44 'Central' "$value_style"
expect_cells 19 54 'IS' "$value_style"
expect_cells 19 56 ' in effect.' "$(style 2 0)"
tmx send-keys -t t F6
wait_for_end

# ------------------------------------------------------------------------
# The first-run defaults accepted as they stand, then one date: Saturday,
# January 1, 2000 at 33.82 N, 84.35 W, Eastern time.

atlanta=$(new_progdir atlanta)
start_varnel "$atlanta" /L
wait_for_text 'International'
tmx send-keys -t t Enter
wait_for_cells 16 42 '+33:49'
tmx send-keys -t t F10
wait_for_date_entry
expect_file "$atlanta/varnel.cfg" '33.82,-84.35,-5,1,1\r\n'
expect_cells 17 44 'Eastern' "$value_style"
expect_cells 19 54 'IS' "$value_style"
tmx send-keys -t t F10
wait_for_results 'Saturday, January 1, 2000'

# check_atlanta_results: the results of 2000-01-01 at the places that
# matter, values in yellow, labels in light grey.
check_atlanta_results() {
  expect_cells 4 18 'Saturday, January 1, 2000' "$label_style"
  expect_cells 4 49 'J.D. ' "$label_style"
  expect_cells 4 54 '2,451,545' "$value_style"
  expect_cells 6 18 'The Sun' "$label_style"
  expect_cells 8 17 'Rises' "$label_style"
  expect_cells 8 23 ' 7:42' "$value_style"
  expect_cells 8 29 'EST' "$value_style"
  expect_cells 8 35 'Azi' "$label_style"
  expect_cells 8 39 '117.5°' "$value_style"
  expect_cells 8 47 'Twilight' "$label_style"
  expect_cells 8 57 ' 6:13' "$value_style"
  expect_cells 8 63 'EST' "$value_style"
  expect_cells 10 18 'Sets' "$label_style"
  expect_cells 10 23 '17:39' "$value_style"
  expect_cells 10 39 '242.6°' "$value_style"
  expect_cells 10 57 '19:08' "$value_style"
  expect_cells 12 23 '18:46' "$value_style"
  expect_cells 12 37 'Hours of darkness' "$label_style"
  expect_cells 12 57 '11.1' "$value_style"
  expect_cells 14 23 '-23.01' "$value_style"
  expect_cells 14 56 ' -3m' "$value_style"
  expect_cells 14 61 '18s' "$value_style"
  expect_cells 16 18 'The Moon' "$label_style"
  expect_cells 18 23 ' 3:07' "$value_style"
  expect_cells 18 29 'EST' "$value_style"
  expect_cells 18 40 '102.5°' "$value_style"
  expect_cells 18 49 'Age:' "$label_style"
  expect_cells 18 54 '25.5' "$value_style"
  expect_cells 20 23 '14:25' "$value_style"
  expect_cells 20 40 '255.4°' "$value_style"
  expect_cells 20 49 'Colongitude' "$label_style"
  expect_cells 20 61 '220°' "$value_style"
  expect_cells 22 23 '15:23' "$value_style"
  expect_cells 22 36 '-13.38' "$value_style"
  expect_cells 22 49 'Waning Crescent' "$value_style"
  expect_cells 2 10 '╔══' "$label_style"
  expect_cells 24 72 '╝' "$label_style"
  expect_text 25 22 'F3 - Definitions'
  expect_text 25 48 'F10 - Another'
}
check_atlanta_results
results=$(settled_capture)

# F3: the three definition pages over the results, then the same screen.
tmx send-keys -t t F3
wait_for_text 'D E F I N I T I O N S - 1'
tmx send-keys -t t Space
wait_for_text 'D E F I N I T I O N S - 2'
tmx send-keys -t t Space
wait_for_text 'D E F I N I T I O N S - 3'
tmx send-keys -t t Space
expect_screen "$results" "the definitions did not give the results screen back as it was"
# "=" is F3's character too; Esc leaves the pages at once.
tmx send-keys -t t '='
wait_for_text 'D E F I N I T I O N S - 1'
tmx send-keys -t t Escape
expect_screen "$results" "Esc on the definitions did not give the results back"

# F10: a new date-entry screen, with today's date and no marks.
tmx send-keys -t t F10
wait_for_date_entry
expect_date_fields '1 ' '1 ' '2000'
expect_not_text 25 13 'Short Printout'
expect_not_text 25 29 'Pause'
date_entry=$(settled_capture)  # the reference of the later screens
tmx send-keys -t t F10
wait_for_results 'Saturday, January 1, 2000'
check_atlanta_results
# Any other key ends the program.
tmx send-keys -t t x
wait_for_end

# ------------------------------------------------------------------------
# Events that do not happen: midsummer at 70 N, 20 E, zone +1, no daylight
# time. The Sun is up all day and evening twilight never ends.

dir=$(new_progdir arctic '70,20,1,0,8')
today='2000-06-21 12:00:00'
start_varnel "$dir" /L
wait_for_date_entry
expect_date_fields '6 ' '21' '2000'
expect_cells 17 44 '+1 Hours' "$value_style"
expect_cells 19 42 'savings time ' "$(style 2 0)"
expect_cells 19 55 'IS NOT' "$value_style"
expect_cells 19 61 ' in effect.' "$(style 2 0)"
tmx send-keys -t t F10
wait_for_results 'Wednesday, June 21, 2000'
# The panel blanks rows 8 to 10 from column 17 to 45 but for its text.
expect_cells 8 17 "$(printf '%29s' '')" "$label_style"
expect_cells 9 17 "$(printf '%7s' '')" "$label_style"
expect_cells 9 24 'Up all day' "$value_style"
expect_cells 10 17 "$(printf '%29s' '')" "$label_style"
expect_cells 8 58 'Does' "$value_style"
expect_cells 9 58 'not' "$value_style"
expect_cells 10 58 'End' "$value_style"
tmx send-keys -t t Escape
wait_for_end
today='2000-01-01 12:00:00'
expect_file "$dir/varnel.cfg" '70,20,1,0,8\r\n'  # a count of 8 is left alone

# A date the Moon does not set (Reykjavik, zone 0): the notice covers the
# whole moonset line up to the azimuth's degree sign at column 45.
dir=$(new_progdir reykjavik '64.13,-21.9,0,0,8')
today='2026-01-23 12:00:00'
start_varnel "$dir" /L
wait_for_date_entry
tmx send-keys -t t F10
wait_for_results 'Friday, January 23, 2026'
expect_cells 20 17 'Does not set' "$value_style"
expect_cells 20 29 "$(printf '%17s' '')" "$label_style"
tmx send-keys -t t Escape
wait_for_end
today='2000-01-01 12:00:00'

# ------------------------------------------------------------------------
# A range with pause (F8): each date waits for a key, the last one returns
# to a fresh date-entry screen; a resize at a pause draws the screen whole;
# Esc at a pause ends the program.

start_varnel "$atlanta" /L
wait_for_date_entry
expect_file "$atlanta/varnel.cfg" '33.82,-84.35,-5,1,2\r\n'  # the second run counted
tmx send-keys -t t F8
wait_for_text 'Begin'
expect_cells 25 29 'Pause' "$label_style"
expect_text 15 31 '1 '
expect_text 15 41 '1 '
expect_text 15 50 '2000'
# Enter to the end date's day; typing there replaces its first position.
tmx send-keys -t t Enter Enter Enter Enter
expect_cursor 15 41
tmx send-keys -t t 3
wait_for_cells 15 41 '3 '
tmx send-keys -t t F10
wait_for_results 'Saturday, January 1, 2000'
check_continue_bar() {
  expect_cells 25 21 '<Esc> - End' "$label_style"
  expect_cells 25 36 'Any Other Key to Continue' "$label_style"
}
check_continue_bar
tmx send-keys -t t Space
wait_for_results 'Sunday, January 2, 2000'
check_continue_bar
expect_cells 4 54 '2,451,546' "$value_style"
tmx send-keys -t t Space
wait_for_results 'Monday, January 3, 2000'
tmx send-keys -t t Space
wait_for_date_entry
expect_date_fields '1 ' '1 ' '2000'
expect_screen "$date_entry" "after a range the date-entry screen is not the fresh one-date screen"

tmx send-keys -t t F8
wait_for_cells 25 29 'Pause'
tmx send-keys -t t F10
wait_for_results 'Saturday, January 1, 2000'
paused=$(settled_capture)
tmx resize-window -t t -x 79 -y 25
wait_for_text '(this one is 79 x 25)'
tmx resize-window -t t -x 80 -y 25
expect_screen "$paused" "the paused results were not drawn whole after the resize"
tmx send-keys -t t Escape
wait_for_end

# ------------------------------------------------------------------------
# A range without pause (F9, short printout to a file) over the whole
# calendar, stopped by Esc: a fresh date-entry screen, and a printout that
# ends with the form feed and the printer reset.

printer="$work/range.prn"
start_varnel "$atlanta" /L
wait_for_date_entry
tmx send-keys -t t F9
wait_for_cells 25 13 'Short Printout'
expect_cells 25 13 'Short Printout' "$label_style"
expect_not_text 25 29 'Pause'
tmx send-keys -t t Enter Enter
expect_cursor 11 52  # the year field starts at its third position
tmx send-keys -t t Home 1800 Enter 12 Enter 31 Enter Home 2200
wait_for_cells 15 50 '2200'
expect_text 11 50 '1800'
expect_text 15 31 '12'
expect_text 15 41 '31'
tmx send-keys -t t F10
wait_for_cells 4 49 'J.D.'
pane_lacks 'F3 - Definitions' || fail "a range without pause shows the keys of one date"
pane_lacks '<Esc> - End' || fail "a range without pause shows the continue prompt"
tmx send-keys -t t Escape
wait_for_date_entry
expect_screen "$date_entry" "Esc in a range did not return to a fresh date-entry screen"
printout_ends() { [ "$(tail -c 3 "$printer" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = "0c1b40" ]; }
poll 10 "the printout to end with a form feed and Esc @" printout_ends
[ "$(head -c 2 "$printer" | od -An -tx1 | tr -d ' \n')" = "1b40" ] || fail "the printout does not start with Esc @"
ok
lines=$(tr -d '\r' <"$printer")
grep -qxF 'Latitude +33:49   Longitude  -84:21' <<<"$lines" || fail "no site line in the printout"
ok
first=$(grep -m1 -E '^[0-9]{2}/[0-9]{2}/[0-9]{2} ' <<<"$lines")
[[ $first == '01/01/00 '* ]] || fail "the first printed date is [$first]"
dates=$(grep -cE '^[0-9]{2}/[0-9]{2}/[0-9]{2} ' <<<"$lines")
((dates >= 1 && dates < 146462)) || fail "$dates dates printed: Esc did not stop the range"
ok
# A page of the short printout holds 50 dates after its first; when the last
# date printed fills one, the page's own form feed comes before the run's.
expected_tail=0a0d0c1b40
(((dates - 1) % 50 == 0 && dates > 1)) && expected_tail=0a0d0c0c1b40
[ "$(tail -c $((${#expected_tail} / 2)) "$printer" | od -An -tx1 | tr -d ' \n')" = "$expected_tail" ] ||
  fail "after $dates dates the printout ends with $(tail -c 6 "$printer" | od -An -tx1), not $expected_tail"
ok
printer=''
tmx send-keys -t t Escape
wait_for_end

# ------------------------------------------------------------------------
# The help pages (F1) and the definitions (F3) on the date-entry screen:
# paging forward and back, and the screen of the mode given back (its
# characters: the fields are written anew, one-digit days without the blank
# after them, so that cell may keep the frame's colour).

start_varnel "$atlanta" /L
wait_for_date_entry
expect_screen "$date_entry" "the date-entry screen differs from the one seen before"
tmx send-keys -t t F1
wait_for_text 'HELP FOR THE INPUT SCREEN - 1'
tmx send-keys -t t NPage
wait_for_text 'HELP FOR THE INPUT SCREEN - 2'
tmx send-keys -t t Up  # back a page
wait_for_text 'HELP FOR THE INPUT SCREEN - 1'
tmx send-keys -t t Space
wait_for_text 'HELP FOR THE INPUT SCREEN - 2'
tmx send-keys -t t I  # a capital I pages back as PgUp does
wait_for_text 'HELP FOR THE INPUT SCREEN - 1'
tmx send-keys -t t Space
wait_for_text 'HELP FOR THE INPUT SCREEN - 2'
tmx send-keys -t t Space
wait_for_text 'HELP FOR THE INPUT SCREEN - 3'
tmx send-keys -t t Space
expect_screen_text "$date_entry" "the last help page did not give the date-entry screen back"
tmx send-keys -t t F1
wait_for_text 'HELP FOR THE INPUT SCREEN - 1'
tmx send-keys -t t PPage  # PgUp on the first page leaves at once
expect_screen_text "$date_entry" "PgUp on the first help page did not give the date-entry screen back"

tmx send-keys -t t F8
wait_for_cells 25 29 'Pause'
range_entry=$(settled_capture)
# The paused range's own key line replaces the frame's whole line.
expect_text 23 10 '│F6 - Cancel  F8 - Single Date  F9 - Multiple   F10 - Enter   │'
tmx send-keys -t t F3
wait_for_text 'D E F I N I T I O N S - 1'
tmx send-keys -t t Escape
expect_screen "$range_entry" "the definitions did not give the range screen back whole"
# The help over a range gives the range frame back too, End row and all.
tmx send-keys -t t F1
wait_for_text 'HELP FOR THE INPUT SCREEN - 1'
tmx send-keys -t t Escape
expect_screen "$range_entry" "the help did not give the range screen back whole"
tmx send-keys -t t Down  # from the begin month to the end month
expect_cursor 15 31
tmx send-keys -t t F8  # back to one date
expect_screen_text "$date_entry" "F8 in range mode did not give the one-date screen back"
tmx send-keys -t t F6
wait_for_end

# ------------------------------------------------------------------------
# A month of 13 is refused: the buzz, the cursor kept in the month field,
# F10 refused too while it stands; mended, F10 is taken.

start_varnel "$atlanta" /L
wait_for_date_entry
expect_screen "$date_entry" "the date-entry screen differs from the one seen before"
clear_bell
tmx send-keys -t t 13
wait_for_cells 11 31 '13'
expect_cursor 11 32  # the cursor stays on the last position
tmx send-keys -t t Enter
wait_for_bell
expect_cursor 11 32
for key in F10; do
  clear_bell
  tmx send-keys -t t "$key"
  wait_for_bell
  expect_cursor 11 32
  expect_text 11 31 '13'
  wait_for_date_entry
done
tmx send-keys -t t 2
wait_for_cells 11 31 '12'
tmx send-keys -t t F10
wait_for_results 'Friday, December 1, 2000'
tmx send-keys -t t Escape
wait_for_end

# ------------------------------------------------------------------------
# F4 twice leaves no printout but the pause mark; F2 and Esc on the setup
# screen keep the file byte for byte and bring back today's date; the pause
# is still set, so the one date waits with the continue prompt.

start_varnel "$atlanta" /L
wait_for_date_entry
cp "$atlanta/varnel.cfg" "$work/config-before"
tmx send-keys -t t F4
wait_for_cells 25 13 'Short Printout'
expect_not_text 25 29 'Pause'
tmx send-keys -t t F4
wait_for_cells 25 29 'Pause'
expect_not_text 25 13 'Short Printout'
expect_text 25 13 ' ·.  ·    .   '  # the stars again
tmx send-keys -t t 5
wait_for_cells 11 31 '5 '
tmx send-keys -t t F2
wait_for_text 'International'
expect_cells 9 34 'Eastern      ' "$bar_style"  # the zone loaded
tmx send-keys -t t Escape
wait_for_date_entry
expect_date_fields '1 ' '1 ' '2000'
cmp -s "$atlanta/varnel.cfg" "$work/config-before" || fail "Esc on the setup screen changed the file"
ok
tmx send-keys -t t F10
wait_for_results 'Saturday, January 1, 2000'
check_continue_bar
tmx send-keys -t t Escape
wait_for_end

# ------------------------------------------------------------------------
# Keys the screens do not know: function keys beyond F10, keys with Ctrl,
# Shift or Alt, mouse reports, focus reports, a paste burst. The screen
# stays as it was and the program still answers F10.

start_varnel "$atlanta" /L
wait_for_date_entry
expect_screen "$date_entry" "the date-entry screen differs from the one seen before"
clear_bell
tmx send-keys -t t F11 F12 Tab BTab
wait_for_bell  # the unknown keys buzz
tmx send-keys -t t S-F3 C-F5 M-F1 M-F10 C-Up M-Down S-Left C-PPage
# Mouse reports (SGR presses, releases, the wheel; the urxvt form) and focus
# reports, as a terminal left in those modes sends them.
tmx send-keys -t t -H $(printf '\033[<0;10;10M\033[<0;10;10m\033[<64;5;5M\033[<65;5;5M\033[32;10;10M\033[I\033[O' | od -An -tx1)
expect_screen "$date_entry" "keys the screen does not know changed the date-entry screen"
expect_cursor 11 31

# 200 printable characters at once (the same every run): the digits, signs
# and blanks among them are typed into the month field, the rest refused.
paste=$(awk 'BEGIN { srand(1991); for (i = 0; i < 200; i++) printf "%c", 32 + int(rand() * 95) }')
[ ${#paste} -eq 200 ] || fail "the paste is ${#paste} characters"
tmx send-keys -t t -H $(printf '%s' "$paste" | od -An -tx1)
# The month field made "1" again: the screen is the one before the paste.
tmx send-keys -t t Home C-End 1 Enter
expect_cursor 11 41
expect_screen "$date_entry" "the paste left more than the month field changed"
tmx send-keys -t t F10
wait_for_results 'Saturday, January 1, 2000'
expect_screen "$results" "the results after the paste differ from the results of the same date"
tmx send-keys -t t -H $(printf '\033[<0;30;8M\033[<0;30;8m\033[<64;5;5M\033[I\033[O\033[200~' | od -An -tx1)
expect_screen "$results" "mouse and focus reports changed the results screen"
tmx send-keys -t t F10
wait_for_date_entry
expect_screen "$date_entry" "F10 after the reports did not give a fresh date-entry screen"

# Alt with a letter is an extended key the form refuses with its buzz; it
# is not an Esc and leaves the screen as it was.
alt_letter_case() {
  clear_bell
  tmx send-keys -t t M-a
  wait_for_bell
  expect_screen "$date_entry" "Alt+a changed the date-entry screen"
  tmx send-keys -t t M-x
  wait_for_bell
  expect_screen "$date_entry" "Alt+x changed the date-entry screen"
}
alt_letter_case
tmx send-keys -t t Escape
wait_for_end

# ------------------------------------------------------------------------
# A terminal of 80 x 24 gets the size message; at 80 x 25 the screen comes
# whole.

start_shell 80 24
start_varnel "$atlanta" /L
wait_for_text 'VARNEL needs a terminal of at least 80 x 25 (this one is 80 x 24).'
wait_for_text 'Please enlarge the window.'
tmx resize-window -t t -x 80 -y 25
wait_for_date_entry
expect_screen "$date_entry" "the date-entry screen was not drawn whole after the resize"
tmx send-keys -t t F10
wait_for_results 'Saturday, January 1, 2000'
expect_screen "$results" "the results after the resize differ"
tmx send-keys -t t q
wait_for_end

e2e_finish
