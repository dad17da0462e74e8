#!/usr/bin/env bash
# The command line for scripts end to end: for a table of dates and sites the
# JSON values equal the results screen's (the screen run in tmux with the
# same site and zone), the CSV and text rows equal the JSON, every format
# reads back with a real parser, the zones' offsets on both sides of their
# changeovers, and the faults of the command line and of the output with
# their messages, statuses and no partial file.
#
#   bash tests/e2e/cli_test.sh <varnel-binary> <build-dir>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_begin "$@"
# The system's Python, where the Debian packages put python3-icalendar.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
command -v jq >/dev/null || fail "jq is not installed"
"$python" -c 'import icalendar' 2>/dev/null || fail "python3-icalendar is not installed"
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -e "$faketime_lib" ] || fail "libfaketime is not installed"
export LC_ALL=C.UTF-8 TZ=UTC XDG_CONFIG_HOME="$work/xdg"
unset VARNEL_PRINTER

# ------------------------------------------------ the screen and the export

# screen_case NAME CONFIG-LINE DATE [CLI-OPTIONS...]: the results screen of
# DATE (today for the run, F10 on the date-entry screen) against the JSON of
# the same date from the same program directory with CLI-OPTIONS.
screen_case() {
  local name=$1 config=$2 date=$3
  shift 3
  local dir
  dir=$(new_progdir "$name" "$config")
  runs=$((runs + 1))
  tmx send-keys -t t "clear; cd '$dir' && LD_PRELOAD=$faketime_lib FAKETIME='@$date 12:00:00' ./varnel /L ${screen_args:-}; echo \"run-$runs-ended-\$?\"" Enter
  wait_for_format '#{alternate_on}' 1
  wait_for_date_entry
  tmx send-keys -t t F10
  wait_for_text 'J.D.'
  wait_for_text 'Colongitude'
  settled_capture | without_styles >"$work/$name.screen"
  tmx send-keys -t t x
  wait_for_end
  "$dir/varnel" --date "$date" "$@" --format json >"$work/$name.json" ||
    fail "$name: the export failed"
  "$python" "$here/cli_screen_compare.py" "$work/$name.screen" "$work/$name.json" ${export_only:+"$export_only"} ||
    fail "$name: the export of $date differs from the results screen"
  ok
}

start_shell
# Classic zones from the configuration file: Eastern with the built-in rule.
screen_case atlanta '33.82,-84.35,-5,1,8' 2000-01-01
screen_case atlanta_summer '33.82,-84.35,-5,1,8' 2026-07-04
# A colongitude below a thousandth of a degree, which the screen writes as 0.
screen_case tiny_colongitude '33.82,-84.35,-5,1,8' 1877-10-13
# Polar day and polar night (an international zone, +1).
screen_case polar_day '70,20,1,0,8' 2026-06-21
screen_case polar_night '70,20,1,0,8' 2026-12-21
# Two moonrises on one date.
screen_case two_moonrises '70,20,1,0,8' 2026-05-15 --tz +01:00
# Changeover days: New York (built-in rule on the screen, the zone database
# in the export), London and Sydney against international zones with the
# offset in effect at the date's noon.
# The darkness of a changeover date is that of its own 23 or 25 hours.
export_only=darkness screen_case new_york_spring '40.71,-74.01,-5,1,8' 2027-03-14 --tz America/New_York
# The screen's 9.1 hours less the hour the clocks skip.
[ "$(jq .twilight.darkness_hours "$work/new_york_spring.json")" = 8.1 ] ||
  fail "the darkness of a 23-hour date: $(jq -c .twilight "$work/new_york_spring.json")"
ok
# The Moon sets at 0:51 a.m. EDT on November 7, in the hour the clocks then
# repeat. The screen searches the 24 hours from midnight EST and cannot show
# it; the export's civil date holds it (and November 6 does not).
export_only='moonset,moonset azimuth,darkness' screen_case new_york_autumn '40.71,-74.01,-5,1,8' 2027-11-07 --tz America/New_York
[ "$(jq -r '.moon.set.time + " " + .moon.state' "$work/new_york_autumn.json")" = "2027-11-07T00:51-04:00 rises_and_sets" ] ||
  fail "the moonset of the repeated hour: $(jq -c .moon "$work/new_york_autumn.json")"
ok
export_only=darkness screen_case london_spring '51.5,-0.12,0,1,8' 2026-03-29 --tz Europe/London
export_only=darkness screen_case london_autumn '51.5,-0.12,0,0,8' 2026-10-25 --tz Europe/London
export_only=darkness screen_case sydney_autumn '-33.87,151.21,10,0,8' 2026-04-05 --tz Australia/Sydney
export_only=darkness screen_case sydney_spring '-33.87,151.21,10,1,8' 2026-10-04 --tz Australia/Sydney
# Before 1883 the zone database gives New York's local mean time, -4:56.
screen_case new_york_1850 '40.71,-74.01,-4.933333333333,0,8' 1850-06-01 --tz America/New_York

# The screens run in a zone with --tz: each date's results at the zone's
# offset of that date, its abbreviation beside every time.
screen_args='--tz Europe/London'
screen_case screen_tz_summer '51.5,-0.12,0,0,8' 2026-07-01 --tz Europe/London
grep -q 'Rises .* BST' "$work/screen_tz_summer.screen" || fail "--tz: the screen does not show BST"
ok
screen_case screen_tz_winter '51.5,-0.12,0,0,8' 2026-01-01 --tz Europe/London
grep -q 'Rises .* GMT' "$work/screen_tz_winter.screen" || fail "--tz: the screen does not show GMT"
ok
# The first and the last dark night of a summer at 51.48 N: the screen's
# twilight notice covers the twilight fields whole, leaving no zone beside
# "Does" (morning twilight begins at 1:53 BST, evening twilight does not end
# on the date) and no digit of the 23:44 beside "Occur" (evening twilight
# ends, morning twilight does not begin).
twilight_fields() {
  local line
  sed -n 8,10p "$work/$1.screen" | while IFS= read -r line; do echo "${line:56:15}"; done
}
# The export has the twilight times the notice covers, and the darkness of
# the date that they give.
dark_night_export='twilight begin,twilight end,darkness'
export_only=$dark_night_export screen_case first_dark_night '51.48,0,0,0,8' 2027-05-18 --tz Europe/London
[ "$(twilight_fields first_dark_night)" = "$(printf ' Does          \n not           \n End           ')" ] ||
  fail "the twilight notice of 2027-05-18: $(twilight_fields first_dark_night)"
ok
screen_args=''
export_only=$dark_night_export screen_case last_dark_night '51.48,0,0,0,8' 2027-07-21
[ "$(jq -r '.twilight.end.time + " " + .twilight.state' "$work/last_dark_night.json")" = "2027-07-21T23:44+00:00 no_rise" ] ||
  fail "the end of twilight under the notice: $(jq -c .twilight "$work/last_dark_night.json")"
[ "$(twilight_fields last_dark_night)" = "$(printf ' Does          \n not           \n Occur         ')" ] ||
  fail "the twilight notice of 2027-07-21: $(twilight_fields last_dark_night)"
ok
screen_args=''
# The date-entry screen names the --tz zone, not the file's (Eastern here),
# cut at the frame's edge.
for zone in Europe/London America/Argentina/ComodRivadavia; do
  runs=$((runs + 1))
  tmx send-keys -t t "clear; cd '$work/atlanta' && ./varnel /L --tz $zone; echo \"run-$runs-ended-\$?\"" Enter
  wait_for_format '#{alternate_on}' 1
  wait_for_date_entry
  wait_for_cells 17 44 "$(printf '%-28.28s' "$zone")"
  wait_for_cells 19 33 'Daylight time follows the --tz zone.   '
  tmx send-keys -t t Escape
  wait_for_end
done
# With --tz, today on the date-entry screen is the date on that zone's
# clock: noon UT on July 1 is already July 2 at Kiritimati (+14).
for zone_today in 'Pacific/Kiritimati 7 2 ' '-10:00 7 1 '; do
  read -r zone month day <<<"$zone_today"
  runs=$((runs + 1))
  tmx send-keys -t t "clear; cd '$work/atlanta' && LD_PRELOAD=$faketime_lib FAKETIME='@2026-07-01 12:00:00' ./varnel /L --tz $zone; echo \"run-$runs-ended-\$?\"" Enter
  wait_for_format '#{alternate_on}' 1
  wait_for_date_entry
  wait_for_cells 11 31 "$month "
  wait_for_cells 11 41 "$day "
  wait_for_cells 11 50 '2026'
  tmx send-keys -t t Escape
  wait_for_end
done
ok
# A zone the database does not know ends the screen run before it starts.
set +e
"$work/atlanta/varnel" --tz Europe/Atlantis /L >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 64 ] && grep -qF "unknown time zone 'Europe/Atlantis'" "$work/err" ||
  fail "screen run with an unknown zone: status $status, $(cat "$work/err")"
ok

# ----------------------------------------------- the formats agree and parse

site=(--lat 40.71 --lon -74.01 --tz America/New_York)
range=(--from 2027-03-10 --to 2027-03-20)
v="$work/atlanta/varnel"
"$v" "${site[@]}" "${range[@]}" --format json >"$work/range.json"
"$v" "${site[@]}" "${range[@]}" --format csv >"$work/range.csv"
"$v" "${site[@]}" "${range[@]}" --format text >"$work/range.txt"
"$v" "${site[@]}" "${range[@]}" --format ics >"$work/range.ics"
"$v" "${site[@]}" "${range[@]}" --format ics --output "$work/again.ics"
[ "$(jq -s length "$work/range.json")" = 11 ] || fail "JSON Lines: not one object per date"
ok
"$python" - "$work" <<'PY' || fail "the formats do not agree"
import csv, json, sys
import icalendar
work = sys.argv[1]
days = [json.loads(line) for line in open(f"{work}/range.json")]
rows = list(csv.DictReader(open(f"{work}/range.csv", newline="")))
assert open(f"{work}/range.csv", "rb").read().count(b"\r\n") == len(days) + 1, "CSV line ends"
assert len(rows) == len(days)
def blank(v): return "" if v is None else str(v)
def ev(e, key): return "" if e is None else blank(e[key])
def num(text): return None if text == "" else float(text)
for day, row in zip(days, rows):
    s, t, m = day["sun"], day["twilight"], day["moon"]
    want = {
        "date": day["date"], "weekday": day["weekday"], "julian_day": str(day["julian_day"]),
        "zone": day["site"]["zone"], "zone_offset": day["site"]["offset"],
        "zone_abbreviation": blank(day["site"]["abbreviation"]),
        "sun_state": s["state"], "sunrise": ev(s["rise"], "time"), "sunset": ev(s["set"], "time"),
        "sun_right_ascension": s["right_ascension"], "equation_of_time": s["equation_of_time"],
        "twilight_state": t["state"], "twilight_begin": ev(t["begin"], "time"),
        "twilight_end": ev(t["end"], "time"), "moon_state": m["state"],
        "moonrise": ev(m["rise"], "time"), "moonrise2": ev(m["rise2"], "time"),
        "moonset": ev(m["set"], "time"), "moonset2": ev(m["set2"], "time"),
        "moon_right_ascension": m["right_ascension"], "moon_phase": m["phase"],
    }
    for key, value in want.items():
        assert row[key] == value, (day["date"], key, row[key], value)
    numbers = {"sunrise_azimuth": s["rise"] and s["rise"]["azimuth"],
               "sunset_azimuth": s["set"] and s["set"]["azimuth"],
               "sun_declination": s["declination"], "darkness_hours": t["darkness_hours"],
               "moonrise_azimuth": m["rise"] and m["rise"]["azimuth"],
               "moonset_azimuth": m["set"] and m["set"]["azimuth"],
               "moon_declination": m["declination"], "moon_age_days": m["age_days"],
               "moon_colongitude": m["colongitude"], "latitude": day["site"]["latitude"],
               "longitude": day["site"]["longitude"], "twilight_angle": t["angle"]}
    for key, value in numbers.items():
        assert num(row[key]) == value, (day["date"], key, row[key], value)
# The text table: one line per date after the header, holding the same values.
lines = open(f"{work}/range.txt", "rb").read().split(b"\n")
assert b"\r" not in b"".join(lines) and b"\x1b" not in b"".join(lines), "text line ends or codes"
assert lines[0].startswith(b"Site: 40.71 N, 74.01 W   Zone: America/New_York   Twilight: 18")
table = [l.decode() for l in lines[3:] if l]
assert len(table) == len(days)
for day, line in zip(days, table):
    cells = line.split()
    assert cells[0] == day["date"] and cells[2] == str(day["julian_day"]), line
    for event in (day["sun"]["rise"], day["sun"]["set"], day["twilight"]["begin"],
                  day["twilight"]["end"], day["moon"]["rise"], day["moon"]["set"]):
        if event is not None:
            assert event["time"][11:16] in line, (line, event)
            if "azimuth" in event:
                assert f"{event['azimuth']:.1f}" in line, (line, event)
    for value in (day["sun"]["equation_of_time"], day["sun"]["right_ascension"],
                  day["moon"]["phase"], f"{day['twilight']['darkness_hours']:.1f}"):
        assert value in line, (line, value)
# iCalendar: a real parser reads it; the events are the JSON's; UIDs are stable.
def events(path):
    cal = icalendar.Calendar.from_ical(open(path, "rb").read())
    return {str(e["UID"]): e for e in cal.walk("VEVENT")}
first, again = events(f"{work}/range.ics"), events(f"{work}/again.ics")
assert sorted(first) == sorted(again), "UIDs change between exports"
want = sum(1 for d in days for e in (d["sun"]["rise"], d["sun"]["set"], d["twilight"]["begin"],
           d["twilight"]["end"], d["moon"]["rise"], d["moon"]["rise2"], d["moon"]["set"],
           d["moon"]["set2"]) if e)
assert len(first) == want, (len(first), want)
import datetime
rise = first["20270314-sunrise-40.71_-74.01@varnel"]
assert rise.decoded("DTSTART") == datetime.datetime.fromisoformat(days[4]["sun"]["rise"]["time"])
for line in open(f"{work}/range.ics", "rb").read().split(b"\r\n"):
    assert len(line) <= 75, line
PY
ok

# ------------------------------------------------------------ zone offsets

json_of() { "$v" "$@" --format json; }
london=(--lat 51.48 --lon 0 --tz Europe/London)
winter=$(json_of "${london[@]}" --date 2026-01-01)
summer=$(json_of "${london[@]}" --date 2026-07-01)
[ "$(jq -r .site.abbreviation <<<"$winter") $(jq -r .site.abbreviation <<<"$summer")" = "GMT BST" ] ||
  fail "London: not GMT in January and BST in July"
[ "$(jq -r .sun.rise.time <<<"$summer")" = "2026-07-01T$(jq -r '.sun.rise.time[11:16]' <<<"$summer")+01:00" ] ||
  fail "London: a July time is not at +01:00"
# The same instant written at +01:00 reads one hour later than at +00:00.
summer_gmt=$(json_of --lat 51.48 --lon 0 --tz +00:00 --date 2026-07-01)
"$python" - "$summer" "$summer_gmt" <<'PY' || fail "BST is not one hour after GMT"
import datetime, json, sys
bst, gmt = (json.loads(a)["sun"]["rise"]["time"] for a in sys.argv[1:])
b, g = datetime.datetime.fromisoformat(bst), datetime.datetime.fromisoformat(gmt)
assert b == g and b.replace(tzinfo=None) - g.replace(tzinfo=None) == datetime.timedelta(hours=1), (b, g)
PY
ok
sydney=(--lat -33.87 --lon 151.21 --tz Australia/Sydney)
[ "$(json_of "${sydney[@]}" --date 2026-01-15 | jq -r .sun.rise.offset)" = "+11:00" ] ||
  fail "Sydney is not +11 in January"
[ "$(json_of "${sydney[@]}" --date 2026-07-15 | jq -r .sun.rise.offset)" = "+10:00" ] ||
  fail "Sydney is not +10 in July"
ok
# "today" is the date on the zone's clock; with the configuration's zone,
# the system's local date.
late='@2026-07-01 23:30:00'
[ "$(LD_PRELOAD=$faketime_lib FAKETIME=$late json_of "${sydney[@]}" | jq -r .date)" = 2026-07-02 ] ||
  fail "today at Sydney is not the date on Sydney's clock"
[ "$(LD_PRELOAD=$faketime_lib FAKETIME=$late "$work/atlanta/varnel" --format json | jq -r .date)" = 2026-07-01 ] ||
  fail "today with the configuration's zone is not the local date"
ok
# A site given without --tz (and no tz= line) is in the system's zone: the
# TZ variable's, named as the database names it.
[ "$(TZ=Asia/Tokyo json_of --lat 35.68 --lon 139.77 --date 2027-07-01 | jq -r '.site.zone + " " + .sun.rise.time')" = \
  "Asia/Tokyo 2027-07-01T04:28+09:00" ] || fail "the system's zone (TZ=Asia/Tokyo) is not used"
[ "$(TZ=:/usr/share/zoneinfo/America/Santiago json_of --lat -33.45 --lon -70.67 --date 2027-01-15 | jq -r '.site.zone + " " + .site.offset')" = \
  "America/Santiago -03:00" ] || fail "the system's zone (TZ=:path) is not used"
set +e
TZ=Mars/Olympus "$v" --lat 0 --lon 0 --date 2027-01-15 >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 78 ] && grep -qF "the system's zone: the TZ variable ('Mars/Olympus')" "$work/err" ||
  fail "an unknown TZ: status $status, $(cat "$work/err")"
ok
# An event before the 2 a.m. changeover keeps the old offset.
[ "$(json_of "${site[@]}" --date 2027-03-14 | jq -r .moon.set.time)" = "2027-03-14T00:14-05:00" ] ||
  fail "New York: the moonset before the changeover does not keep -05:00"
ok
# Machine formats keep the C library's decimal point whatever the locale.
if locale -a 2>/dev/null | grep -qi '^de_DE.utf8$'; then
  [ "$(LC_ALL=de_DE.UTF-8 json_of "${site[@]}" --date 2027-03-14)" = "$(json_of "${site[@]}" --date 2027-03-14)" ] ||
    fail "the JSON changes with LC_ALL"
  ok
fi

# -------------------------------------- the configuration file and its zone

# The zone kept in the file ("tz=" after the numbers) is used, and a screen
# run that rewrites the run count keeps that line.
kept=$(new_progdir kept '51.48,0,0,1,3')
printf 'tz=Europe/London\n' >>"$kept/varnel.cfg"
[ "$("$kept/varnel" --date 2026-07-01 --format json | jq -r .site.zone)" = Europe/London ] ||
  fail "the kept zone is not used"
ok
runs=$((runs + 1))
tmx send-keys -t t "clear; cd '$kept' && ./varnel /L; echo \"run-$runs-ended-\$?\"" Enter
wait_for_format '#{alternate_on}' 1
wait_for_date_entry
tmx send-keys -t t F6
wait_for_end
expect_file "$kept/varnel.cfg" '51.48,0,0,1,4\r\ntz=Europe/London\n'
# No configuration file: where it was looked for, how to make one, status 78.
empty=$(new_progdir empty)
set +e
"$empty/varnel" --date 2026-07-01 >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 78 ] || fail "no configuration file: status $status, expected 78"
grep -qF "$empty/varnel.cfg does not exist" "$work/err" || fail "no configuration file: $(cat "$work/err")"
grep -qF -- "--lat, --lon and --tz" "$work/err" || fail "the message does not say how to go on"
[ ! -s "$work/out" ] || fail "no configuration file: something was written"
ok
# The classic switches keep their own behaviour beside the long options.
set +e
"$empty/varnel" /30 >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 1 ] && grep -qF "Twilight angle must be between 5 and 25 degrees" "$work/err" ||
  fail "a bad classic switch: status $status, $(cat "$work/err")"
ok

# ------------------------------------------------------------- bad input

# expect_fault STATUS MESSAGE-PART OPTIONS...: the run fails with STATUS, one
# line naming the fault on standard error, nothing on standard output, and
# no file left at out.json.
expect_fault() {
  local want=$1 message=$2
  shift 2
  rm -f "$work/out.json"
  set +e
  "$v" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  set -e
  [ "$status" = "$want" ] || fail "$* : status $status, expected $want ($(cat "$work/err"))"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$* : not one line: $(cat "$work/err")"
  grep -qF -- "$message" "$work/err" || fail "$* : message $(cat "$work/err"), expected $message"
  [ ! -s "$work/out" ] || fail "$* : wrote to standard output"
  [ ! -e "$work/out.json" ] || fail "$* : left an output file"
  [ -z "$(find "$work" -maxdepth 1 -name '.out.json.*')" ] || fail "$* : left a temporary file"
  ok
}
o=(--output "$work/out.json")
expect_fault 64 "unknown option '--frobnicate' (see --help)" --frobnicate "${site[@]}"
# getopt's own verdicts name the option the user typed: a short option in a
# cluster, an abbreviation with a value, an ambiguous one.
expect_fault 64 "unknown option '-N' in '-NP' (see --help)" "${site[@]}" -NP
expect_fault 64 "--help takes no value" --hel=foo
expect_fault 64 "ambiguous option '--t': --to, --tz or --twilight?" --lat 0 --lon 0 --t x
expect_fault 64 "--date: 'tomorrowx' is not a date" --date tomorrowx "${site[@]}" "${o[@]}"
expect_fault 64 "--from 'tomorrow' is after --to 'today'" --from tomorrow --to today "${site[@]}" "${o[@]}"
expect_fault 64 "--date: '+200000d' is outside 1800-01-01 .. 2200-12-31" --date +200000d "${site[@]}" "${o[@]}"
expect_fault 64 "--date: '2027-02-30' does not exist" --date 2027-02-30 "${site[@]}" "${o[@]}"
expect_fault 64 "--date: '14-03-2027' does not exist" --date 14-03-2027 "${site[@]}" "${o[@]}"
expect_fault 64 "--date: '2027/03/14' is not a date" --date 2027/03/14 "${site[@]}" "${o[@]}"
expect_fault 64 "--date: '1799-12-31' is outside" --date 1799-12-31 "${site[@]}" "${o[@]}"
expect_fault 64 "--to: '2201-01-01' is outside" --from 2200-12-01 --to 2201-01-01 "${site[@]}" "${o[@]}"
expect_fault 64 "--from 2027-03-20 is after --to 2027-03-10" --from 2027-03-20 --to 2027-03-10 "${site[@]}" "${o[@]}"
expect_fault 64 "--from needs --to" --from 2027-03-20 "${site[@]}" "${o[@]}"
expect_fault 64 "--format: 'xml' is not a format" --format xml "${site[@]}" "${o[@]}"
expect_fault 64 "--lat: '91' is outside" --lat 91 --lon 0 --tz UTC "${o[@]}"
expect_fault 64 "--lon: '-181' is outside" --lat 0 --lon -181 --tz UTC "${o[@]}"
expect_fault 64 "--lat: '-40:30N': the sign and the N/S suffix disagree" --lat -40:30N --lon 0 --tz UTC "${o[@]}"
expect_fault 64 "--lon: '74:60W': minutes and seconds must be below 60" --lat 0 --lon 74:60W --tz UTC "${o[@]}"
expect_fault 64 "--lat: 'north' is not an angle" --lat north --lon 0 --tz UTC "${o[@]}"
expect_fault 64 "--lon needs --lat" --lon 0 --tz UTC "${o[@]}"
expect_fault 64 "--tz: unknown time zone 'Europe/Atlantis'" --lat 0 --lon 0 --tz Europe/Atlantis "${o[@]}"
expect_fault 64 "--tz: unknown time zone '../../etc/passwd'" --lat 0 --lon 0 --tz ../../etc/passwd "${o[@]}"
expect_fault 64 "--tz: '+15:00' is not an offset" --lat 0 --lon 0 --tz +15:00 "${o[@]}"
expect_fault 64 "--twilight: '4' is not a twilight angle" --twilight 4 "${site[@]}" "${o[@]}"
expect_fault 64 "--twilight: 'dusk' is not a twilight angle" --twilight dusk "${site[@]}" "${o[@]}"
expect_fault 64 "--date needs a value" "${site[@]}" --date
expect_fault 64 "unexpected argument '/N'" "${site[@]}" /N
expect_fault 74 "cannot write /dev/full" "${site[@]}" --from 1900-01-01 --to 1900-12-31 --output /dev/full
expect_fault 74 "cannot create a file in $work/missing" "${site[@]}" --output "$work/missing/out.json"
# Standard output on a full disk.
set +e
"$v" "${site[@]}" --from 1900-01-01 --to 1900-12-31 >/dev/full 2>"$work/err"
status=$?
set -e
[ "$status" = 74 ] && grep -qF "cannot write standard output: No space left on device" "$work/err" ||
  fail "standard output on /dev/full: status $status, $(cat "$work/err")"
ok
# A kept zone the database does not know is a fault of the configuration.
printf '51.48,0,0,1,8\r\ntz=Europe/Atlantis\n' >"$kept/varnel.cfg"
set +e
"$kept/varnel" --date 2026-07-01 >"$work/out" 2>"$work/err"
status=$?
set -e
[ "$status" = 78 ] && grep -qF "tz= line of $kept/varnel.cfg: unknown time zone 'Europe/Atlantis'" "$work/err" ||
  fail "a bad kept zone: status $status, $(cat "$work/err")"
ok
# The zone of --lat/--lon without --tz comes through the configuration
# file's one reader: a FIFO named varnel.cfg (no writer ever comes) and a
# link to /dev/zero are refused at once, and a file of 64 KiB is damaged,
# each with status 78 and the file named, never waited on or read on and on.
odd=$(new_progdir odd)
expect_unreadable() {
  local fault=$1
  set +e
  timeout 20 "$odd/varnel" --lat 52.52 --lon 13.4 --date 2027-01-15 >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [ "$status" = 78 ] && grep -qF "$odd/varnel.cfg $fault" "$work/err" ||
    fail "--lat/--lon with a configuration file that $fault: status $status, $(head -c 300 "$work/err")"
  [ ! -s "$work/out" ] || fail "--lat/--lon with a configuration file that $fault: something was written"
  ok
}
mkfifo "$odd/varnel.cfg"
expect_unreadable 'is not a plain file'
rm "$odd/varnel.cfg"
ln -s /dev/zero "$odd/varnel.cfg"
expect_unreadable 'is not a plain file'
rm "$odd/varnel.cfg"
{ printf '52.52,13.4,1,0,8\r\ntz=Europe/Berlin\r\n'; head -c 65536 /dev/zero | tr '\0' '#'; } >"$odd/varnel.cfg"
expect_unreadable 'is too large'
# "today" outside the dates the program computes.
set +e
LD_PRELOAD=$faketime_lib FAKETIME='@2201-06-01 12:00:00' "$v" "${site[@]}" >/dev/null 2>"$work/err"
status=$?
set -e
[ "$status" = 64 ] && grep -qF "'today' is outside 1800-01-01 .. 2200-12-31 (today is 2201-06-01)" "$work/err" ||
  fail "today outside the range: status $status, $(cat "$work/err")"
ok
# Counted back from such a today, a date within the limits is computed.
[ "$(LD_PRELOAD=$faketime_lib FAKETIME='@2201-01-01 12:00:00' "$v" "${site[@]}" --date yesterday --format json | jq -r .date)" = 2200-12-31 ] ||
  fail "yesterday from 2201-01-01 is not 2200-12-31"
ok
# A reader that goes away (`| head -1`): the run ends quietly, as by SIGPIPE.
set +e +o pipefail
"$v" "${site[@]}" --from 1800-01-01 --to 2200-12-31 --format csv 2>"$work/err" | head -1 >/dev/null
status=${PIPESTATUS[0]}
set -e -o pipefail
[ "$status" = 141 ] && [ ! -s "$work/err" ] || fail "closed pipe: status $status, $(cat "$work/err")"
ok
# A termination signal while a file is written: the run ends by the signal,
# leaving neither the file nor its temporary one (Ctrl-C's SIGINT works the
# same way, but a background job of a script starts with SIGINT ignored).
"$v" "${site[@]}" --from 1800-01-01 --to 2200-12-31 --format ics --output "$work/cut.ics" &
pid=$!
poll 10 "the temporary file of a long run" eval '[ -n "$(find "$work" -maxdepth 1 -name ".cut.ics.*")" ]'
kill -TERM "$pid"
set +e
wait "$pid"
status=$?
set -e
[ "$status" = 143 ] || fail "an interrupted run ended with status $status, expected 143"
[ ! -e "$work/cut.ics" ] || fail "an interrupted run left its output file"
[ -z "$(find "$work" -maxdepth 1 -name '.cut.ics.*')" ] || fail "an interrupted run left its temporary file"
ok
# Ctrl-C at the terminal does the same.
tmx send-keys -t t "clear; '$v' ${site[*]} --from 1800-01-01 --to 2200-12-31 --format ics --output '$work/ctrlc.ics'" Enter
poll 10 "the temporary file of a long run" eval '[ -n "$(find "$work" -maxdepth 1 -name ".ctrlc.ics.*")" ]'
tmx send-keys -t t C-c
# The shell drops the rest of an interrupted command line: the status is asked for after.
tmx send-keys -t t 'echo "ctrlc-ended-$?"' Enter
wait_for_text 'ctrlc-ended-130'
[ ! -e "$work/ctrlc.ics" ] && [ -z "$(find "$work" -maxdepth 1 -name '.ctrlc.ics.*')" ] ||
  fail "Ctrl-C left a file behind"
ok
# A file written in full replaces the old one, keeping its permissions.
printf 'old\n' >"$work/keep.json"
chmod 640 "$work/keep.json"
"$v" "${site[@]}" --date 2027-03-14 --format json --output "$work/keep.json"
jq -e '.date == "2027-03-14"' "$work/keep.json" >/dev/null || fail "--output did not replace the file"
[ "$(stat -c %a "$work/keep.json")" = 640 ] || fail "--output lost the file's permissions"
ok
# --help lists every option and every exit status within 80 columns, with
# no filler; -h and -V are the help and the version, as in GNU programs (the
# classic switches keep every other word).
"$v" --help >"$work/help"
for option in --help --version --date --from --to --format --output --lat --lon --tz --twilight \
  --chart --next --wait --offset --run-missed --poll --exit-status; do
  grep -qE -- "^  (-[a-zA-Z], |    )$option( |\$)" "$work/help" || fail "--help does not list $option"
done
awk 'length($0) > 80 { print; bad = 1 } END { exit bad }' "$work/help" >"$work/long" ||
  fail "--help has lines over 80 columns: $(cat "$work/long")"
! grep -q 'e\.g\.' "$work/help" || fail "--help still has its e.g. lines"
for status in 0 1 2 3 4 64 65 74 75 78 129; do
  grep -qE "^  $status +[a-z-]" "$work/help" || fail "--help does not list the exit status $status"
done
ok
grep -q "^varnel [0-9]" <("$v" --version) || fail "--version"
cmp -s <("$v" -h) "$work/help" || fail "-h is not the help"
cmp -s <("$v" -V) <("$v" --version) || fail "-V is not the version"
ok
# Any other word is a classic switch: the screens start (and without a
# terminal they say so); -H, /h, -v and /V are no help.
for word in -H /h -v /V; do
  set +e
  "$v" "$word" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [ "$status" = 1 ] && grep -qF "VARNEL needs a terminal for its screens" "$work/err" ||
    fail "$word: status $status, $(cat "$work/err")"
  ok
done

# Every message shows a user's value as one line: a line break, an escape
# sequence and a 100,000-byte value are written out and cut.
hostile=$'2027\n\e]0;owned\a'$(printf 'x%.0s' $(seq 1 100000))
for args in "--date|" "--format|" "--lat|--lon 0 --tz UTC" "--twilight|" "--next|" \
  "--tz|--lat 0 --lon 0" "--output|--lat 0 --lon 0 --tz UTC --date 2027-01-01" \
  "--next dusk --offset|"; do
  option=${args%%|*}
  # shellcheck disable=SC2206
  rest=(${args#*|})
  set +e
  # shellcheck disable=SC2086
  "$v" $option "$hostile" "${rest[@]}" >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [ "$status" = 64 ] || [ "$status" = 74 ] || fail "$option with a hostile value: status $status"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$option: the message is not one line: $(cat -v "$work/err")"
  ! LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$work/err" ||
    fail "$option: the message holds control bytes: $(cat -v "$work/err")"
  # A path may be shown at greater length than a value, but not whole.
  (($(wc -c <"$work/err") < 1200)) || fail "$option: a message of $(wc -c <"$work/err") bytes"
  grep -qF '2027\x0a\x1b]0;owned\x07xxx' "$work/err" || fail "$option: the value is not shown: $(cat -v "$work/err")"
  ok
done
set +e
"$v" --date today "$hostile" >"$work/out" 2>"$work/err"
set -e
[ "$(wc -l <"$work/err")" = 1 ] && grep -qF "unexpected argument '2027\x0a\x1b]0;owned\x07x" "$work/err" ||
  fail "an unexpected argument: $(cat -v "$work/err")"
ok

# Relative dates count from today on the zone's clock: at 23:30 UTC on July
# 1st it is already the 2nd in Sydney, so tomorrow is the 3rd there.
late_sydney() { LD_PRELOAD=$faketime_lib FAKETIME='@2026-07-01 23:30:00' "$v" "${sydney[@]}" --format json "$@"; }
[ "$(late_sydney --date tomorrow | jq -r .date)" = 2026-07-03 ] || fail "tomorrow at Sydney"
[ "$(late_sydney --date yesterday | jq -r .date)" = 2026-07-01 ] || fail "yesterday at Sydney"
[ "$(late_sydney --from -1d --to +1d | jq -r .date | tr '\n' ' ')" = "2026-07-01 2026-07-02 2026-07-03 " ] ||
  fail "--from -1d --to +1d at Sydney"
[ "$(late_sydney --date +365d | jq -r .date)" = 2027-07-02 ] || fail "+365d at Sydney"
ok

e2e_finish
