#!/usr/bin/env bash
# The screens in the zone the configuration file names on its tz= line, as
# in a --tz zone: the date-entry screen names it, each date's results come
# at that zone's offset of the date with its abbreviation (the export's
# values, summer and winter alike); --tz beside the switches wins; a zone
# the database does not know stops the start with the file named. The setup
# names such a zone (typed, or picked with F2 from the database's list) and
# shows, as it is typed, what its Time Zone field will be saved as.
#
#   bash tests/e2e/named_zone_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_begin "$@"
export XDG_CONFIG_HOME="$work/xdg"
python=/usr/bin/python3
[ -x "$python" ] || python=python3

start_shell

# The zone name as the date-entry screen writes it, to the frame's edge.
zone_cells() { printf '%-28.28s' "$1"; }

# Berlin as the old setup could only keep it: +1, "daylight time in effect
# now" (so +2 on every date), and the zone on the line after.
berlin='52.52,13.4,1,1,8'

# ------------------------------------------------------------------------
# The results of a winter and a summer date: CET and CEST, each equal to
# the export of the same date (which the zone line gives too).
for date in 2027-01-15 2027-07-15; do
  dir=$(new_progdir "berlin-$date" "$berlin")
  printf 'tz=Europe/Berlin\r\n' >>"$dir/varnel.cfg"
  today="$date 12:00:00"
  start_varnel "$dir" /L
  wait_for_date_entry
  wait_for_cells 17 44 "$(zone_cells Europe/Berlin)"
  wait_for_cells 19 33 'Daylight time follows the named zone.  '
  tmx send-keys -t t F10
  wait_for_results "$( [ "$date" = 2027-01-15 ] && echo 'Friday, January 15, 2027' || echo 'Thursday, July 15, 2027')"
  settled_capture | without_styles >"$work/berlin-$date.screen"
  tmx send-keys -t t x
  wait_for_end
  "$dir/varnel" --date "$date" --format json >"$work/berlin-$date.json" ||
    fail "the export of $date failed"
  "$python" "$here/cli_screen_compare.py" "$work/berlin-$date.screen" "$work/berlin-$date.json" ||
    fail "Berlin, $date: the results screen differs from the export"
  ok
done
grep -q 'Rises  8:10 CET' "$work/berlin-2027-01-15.screen" ||
  fail "Berlin's sunrise of January 15: $(grep Rises "$work/berlin-2027-01-15.screen" | head -n 1)"
ok
grep -q 'Rises  [0-9:]* CEST' "$work/berlin-2027-07-15.screen" ||
  fail "Berlin's sunrise of July 15: $(grep Rises "$work/berlin-2027-07-15.screen" | head -n 1)"
ok

# --tz beside the switches wins over the file's zone.
today='2027-01-15 12:00:00'
start_varnel "$dir" /L --tz Europe/London
wait_for_date_entry
wait_for_cells 17 44 "$(zone_cells Europe/London)"
wait_for_cells 19 33 'Daylight time follows the --tz zone.   '
tmx send-keys -t t Escape
wait_for_end

# A zone the database does not know: one message naming the file, status 1,
# and no screen.
bad=$(new_progdir atlantis "$berlin")
printf 'tz=Europe/Atlantis\r\n' >>"$bad/varnel.cfg"
runs=$((runs + 1))
tmx send-keys -t t "clear; cd '$bad' && ./varnel /L; echo \"run-$runs-ended-\$?\"" Enter
poll 15 "the end of run $runs" pane_has "run-$runs-ended-"
pane_has "run-$runs-ended-1" || fail "an unknown zone: $(capture | grep -o "run-$runs-ended-[0-9]*")"
tmx capture-pane -p -J -t t | grep -qF "$bad/varnel.cfg names a zone on its tz= line that cannot be used: unknown time zone 'Europe/Atlantis'" ||
  fail "an unknown zone: $(capture)"
ok

# ------------------------------------------------------------------------
# The setup: "0" typed over the -5 of Atlanta overtypes its sign, and the
# screen says before F10 that +5 will be saved. A Zone name picked from the
# list (the names that begin as typed) fills in the zone and its daylight
# answer; F10 keeps it on the tz= line, the other lines of the file stay,
# and the screens run in it at once.
dir=$(new_progdir setup '33.82,-84.35,-5,1,8')
printf '# the roof\r\n' >>"$dir/varnel.cfg"
start_varnel "$dir" /L
wait_for_date_entry
tmx send-keys -t t F2
wait_for_text 'International'
tmx send-keys -t t i
wait_for_cells 21 51 '-5'
expect_cells 21 57 'UTC-05:00' "$(style 14 0)"
tmx send-keys -t t Enter Enter Enter 0
wait_for_cells 21 51 '05   '
wait_for_cells 21 57 'UTC+05:00'
expect_file "$dir/varnel.cfg" '33.82,-84.35,-5,1,8\r\n# the roof\r\n'
tmx send-keys -t t Enter Europe/Berl
wait_for_cells 24 27 'no such zone in the zone database (F2 lists them)'
tmx send-keys -t t F2
wait_for_text 'Zones of the zone database'
expect_text 4 8 'Europe/Berlin'
tmx send-keys -t t Enter
wait_for_no_text 'Zones of the zone database'
wait_for_cells 23 27 'Europe/Berlin '
wait_for_cells 21 51 '+1   '
wait_for_cells 21 57 'UTC+01:00'
wait_for_cells 18 73 'N'
wait_for_cells 24 27 'now UTC+01:00 CET, daylight time by its rules'
tmx send-keys -t t F10
wait_for_date_entry
wait_for_cells 17 44 "$(zone_cells Europe/Berlin)"
expect_file "$dir/varnel.cfg" '33.82,-84.35,1,0,1\r\ntz=Europe/Berlin\r\n# the roof\r\n'
tmx send-keys -t t F10
wait_for_results 'Friday, January 15, 2027'
pane_has 'CET' || fail "the results after the setup are not at Berlin's offset"
ok
tmx send-keys -t t x
wait_for_end

e2e_finish
