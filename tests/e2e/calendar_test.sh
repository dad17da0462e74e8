#!/usr/bin/env bash
# iCalendar as calendars read it: Python's icalendar parses every kind of
# event the export writes; khal (with its own configuration and database in
# a private HOME) imports a range and shows each instant as an instant, not
# as an hour; the same range exported again from the same site typed another
# way (degrees, minutes and seconds or decimal degrees) replaces the events
# instead of doubling them; a range with no sunrise or sunset (a polar day)
# holds one all-day event for each date.
#
#   bash tests/e2e/calendar_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8
varnel=${1:?usage: calendar_test.sh <varnel-binary> <build-dir>}
[ -x "$varnel" ] || { echo "FAIL: $varnel is not built" >&2; exit 1; }
command -v khal >/dev/null || { echo "FAIL: khal is not installed (Debian package khal)" >&2; exit 1; }
python=/usr/bin/python3
"$python" -c 'import icalendar' 2>/dev/null || { echo "FAIL: python3-icalendar is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checks=0
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { checks=$((checks + 1)); }

# khal with nothing of the user's: its configuration, calendar folder and
# database all in the private HOME.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/khal" "$work/calendar"
cat >"$XDG_CONFIG_HOME/khal/config" <<EOF
[calendars]
[[sky]]
path = $work/calendar
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = America/New_York
default_timezone = America/New_York
[sqlite]
path = $work/khal.db
EOF
# Every event of the calendar for the dates: "start-end title".
listed() { khal list --format '{start-time}-{end-time} {title}' "$1" "$2" | grep -v '^[A-Z][a-z]*day, '; }

range=(--from 2027-03-14 --to 2027-03-16 --tz America/New_York --format ics)
"$varnel" --lat 40:42:46N --lon 74:00:22W "${range[@]}" >"$work/dms.ics"
"$varnel" --lat 40.712778 --lon -74.006111 "${range[@]}" >"$work/decimal.ics"
"$varnel" --lat 69.6492 --lon 18.9553 --tz Europe/Oslo --from 2027-06-20 --to 2027-06-22 \
  --format ics --events sunrise,sunset >"$work/polar.ics"
"$varnel" --lat 40.712778 --lon -74.006111 "${range[@]}" --events dusk,moonrise >"$work/some.ics"

# A real parser reads them all; instants last no time; the site is rounded.
"$python" - "$work" <<'PY' || fail "icalendar does not read the calendars as written"
import datetime, sys
import icalendar
work = sys.argv[1]
def calendar(name):
    return icalendar.Calendar.from_ical(open(f"{work}/{name}.ics", "rb").read())
dms, decimal = calendar("dms"), calendar("decimal")
for cal in (dms, decimal):
    assert str(cal["NAME"]) == "VARNEL sky events, 40.7128\u00b0 N, 74.0061\u00b0 W", cal["NAME"]
    assert str(cal["X-WR-CALNAME"]) == str(cal["NAME"])
    events = cal.walk("VEVENT")
    assert len(events) >= 15, len(events)
    for e in events:
        assert e.decoded("DURATION") == datetime.timedelta(0), e["UID"]
        assert str(e["LOCATION"]) == "40.7128\u00b0 N, 74.0061\u00b0 W", e["LOCATION"]
        assert str(e["UID"]).endswith("-40.7128_-74.0061@varnel"), e["UID"]
        assert e["GEO"].to_ical() == "40.7128;-74.0061", e["GEO"].to_ical()
uids = lambda cal: sorted(str(e["UID"]) for e in cal.walk("VEVENT"))
assert uids(dms) == uids(decimal), "the same site typed two ways has other UIDs"
polar = calendar("polar").walk("VEVENT")
assert [e.decoded("DTSTART") for e in polar] == [datetime.date(2027, 6, d) for d in (20, 21, 22)]
assert [e.decoded("DTEND") for e in polar] == [datetime.date(2027, 6, d) for d in (21, 22, 23)]
assert all(str(e["SUMMARY"]) == "Sun up all day (polar day)" for e in polar), polar
summaries = {str(e["SUMMARY"]).split(",")[0] for e in calendar("some").walk("VEVENT")}
assert summaries == {"Twilight ends (Sun 18\u00b0 below the horizon)", "Moonrise"}, summaries
PY
ok

khal import --batch -a sky "$work/dms.ics" >"$work/import.log" 2>&1 || fail "khal import: $(cat "$work/import.log")"
listed 2027-03-14 2027-03-16 >"$work/first"
events=$(wc -l <"$work/first")
[ "$events" -eq "$(grep -c '^BEGIN:VEVENT' "$work/dms.ics")" ] ||
  fail "khal lists $events events of $(grep -c '^BEGIN:VEVENT' "$work/dms.ics"): $(cat "$work/first")"
ok
# An instant ends when it begins: "07:10-07:10 Sunrise, azimuth 92.6°".
grep -q '^07:10-07:10 Sunrise' "$work/first" || fail "the sunrise is not an instant: $(cat "$work/first")"
awk '{ split($1, t, "-"); if (t[1] != t[2]) { print; bad = 1 } } END { exit bad }' "$work/first" ||
  fail "khal shows events that last: $(cat "$work/first")"
ok

# The same range from the site typed in decimal degrees: one copy of each.
khal import --batch -a sky "$work/decimal.ics" >"$work/import.log" 2>&1 || fail "khal import: $(cat "$work/import.log")"
listed 2027-03-14 2027-03-16 >"$work/again"
cmp -s "$work/first" "$work/again" || fail "a second import changed the calendar: $(diff "$work/first" "$work/again")"
[ "$(find "$work/calendar" -name '*.ics' | wc -l)" -eq "$events" ] ||
  fail "the calendar folder holds $(find "$work/calendar" -name '*.ics' | wc -l) events, not $events"
ok

# A polar day: an all-day event for each date.
khal import --batch -a sky "$work/polar.ics" >"$work/import.log" 2>&1 || fail "khal import: $(cat "$work/import.log")"
khal list --format '{start}|{end}|{title}' 2027-06-20 2027-06-22 >"$work/polar"
[ "$(grep -c '|Sun up all day (polar day)$' "$work/polar")" -eq 3 ] ||
  fail "the polar day is not three all-day events: $(cat "$work/polar")"
grep -q '^2027-06-21|2027-06-21|Sun up all day' "$work/polar" ||
  fail "an all-day event does not span its date alone: $(cat "$work/polar")"
ok
echo "calendar_test: $checks checks passed"
