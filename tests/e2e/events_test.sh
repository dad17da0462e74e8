#!/usr/bin/env bash
# Acting on events: --next against the times of the JSON export of the same
# date (across a daylight-time change, a year's end, at a polar site, with
# offsets), none within a year, --poll through a day, --wait ending on time
# (a few seconds ahead, already past, ended by SIGTERM and SIGINT), and the
# one-line messages of bad events, offsets and combinations. "Now" is set by
# preloading libfaketime with an absolute start (the clock runs on from it).
#
#   bash tests/e2e/events_test.sh <varnel-binary> <build-dir>
set -euo pipefail
varnel=${1:?usage: events_test.sh <varnel-binary> <build-dir>}
for tool in jq timeout; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$faketime_lib" ] || { echo "FAIL: libfaketime is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No configuration file: every run names its site. libfaketime reads its
# start in the zone of TZ.
export TZ=UTC LC_ALL=C XDG_CONFIG_HOME="$work/xdg"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=87:print_stacktrace=1"
mkdir "$work/program"
cp "$varnel" "$work/program/varnel"
prog="$work/program/varnel"

checks=0
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { checks=$((checks + 1)); }
# poll_until SECONDS WHAT COMMAND...: waits until COMMAND succeeds, failing
# after SECONDS with WHAT.
poll_until() {
  local limit=$1 what=$2 deadline
  shift 2
  deadline=$(($(date +%s) + limit))
  until "$@" 2>/dev/null; do
    (($(date +%s) < deadline)) || fail "waited ${limit}s for $what"
    sleep 0.02
  done
}

# at NOW COMMAND-ARGS...: the program run at the fake moment NOW (UTC).
at() {
  local now=$1
  shift
  LD_PRELOAD="$faketime_lib" FAKETIME="@$now" "$prog" "$@" </dev/null
}

london=(--lat 51.48 --lon 0 --tz Europe/London)
new_york=(--lat 40.71 --lon -74.01 --tz America/New_York)
svalbard=(--lat 78.22 --lon 15.65 --tz Arctic/Longyearbyen)
sydney=(--lat -33.87 --lon 151.21 --tz Australia/Sydney)

# export_time DATE JQ-PATH SITE...: the time the JSON export gives the event.
export_time() {
  local date=$1 path=$2
  shift 2
  "$prog" --date "$date" --format json "$@" | jq -r "$path"
}

# expect_next NOW EVENT WANT SITE-AND-OPTIONS...: --next at NOW prints WANT.
expect_next() {
  local now=$1 event=$2 want=$3 got
  shift 3
  got=$(at "$now" --next "$event" "$@" 2>"$work/err") || fail "--next $event at $now ended with status $?: $(cat "$work/err")"
  [ "$got" = "$want" ] || fail "--next $event $* at $now: got [$got], expected [$want]"
  [ ! -s "$work/err" ] || fail "--next $event wrote to standard error: $(cat "$work/err")"
  ok
}

# ------------------------------------------------------------------------
# --next is the export's time of the same event.

# The spring change in London (2027-03-28, 01:00 GMT -> 02:00 BST): from the
# Saturday evening the next sunrise is the Sunday's, in BST.
want=$(export_time 2027-03-28 .sun.rise.time "${london[@]}")
[[ $want == 2027-03-28T0*+01:00 ]] || fail "the export's sunrise of 2027-03-28 is $want"
expect_next '2027-03-27 20:00:00' sunrise "$want" "${london[@]}"
# The autumn change in New York (2027-11-07): the Saturday's sunset in EDT,
# the Sunday's in EST, an hour earlier on the clock.
expect_next '2027-11-06 12:00:00' sunset "$(export_time 2027-11-06 .sun.set.time "${new_york[@]}")" "${new_york[@]}"
want=$(export_time 2027-11-07 .sun.set.time "${new_york[@]}")
[[ $want == *-05:00 ]] || fail "the export's sunset of 2027-11-07 is $want"
expect_next '2027-11-07 00:00:00' sunset "$want" "${new_york[@]}"
# Sydney's summer time: +11 in January.
expect_next '2027-01-14 12:00:00' sunrise "$(export_time 2027-01-15 .sun.rise.time "${sydney[@]}")" "${sydney[@]}"
[[ $(at '2027-01-14 12:00:00' --next sunrise "${sydney[@]}") == *+11:00 ]] || fail "Sydney's January sunrise is not at +11:00"
ok

# Across the year's end: on New Year's Eve after sunset the next sunrise is
# the first of January's; moonrise and moonset likewise.
expect_next '2026-12-31 20:00:00' sunrise "$(export_time 2027-01-01 .sun.rise.time "${london[@]}")" "${london[@]}"
expect_next '2026-12-31 23:59:00' dawn "$(export_time 2027-01-01 .twilight.begin.time "${london[@]}")" "${london[@]}"
expect_next '2026-12-31 12:00:00' moonrise "$(export_time 2027-01-01 .moon.rise.time "${london[@]}")" "${london[@]}"

# Each event of one date, from the start of it (--date), against the export.
for pair in sunrise:.sun.rise.time sunset:.sun.set.time dawn:.twilight.begin.time \
  dusk:.twilight.end.time darkness-end:.twilight.begin.time darkness-start:.twilight.end.time \
  moonset:.moon.set.time; do
  expect_next '2030-01-01 00:00:00' "${pair%%:*}" "$(export_time 2027-01-01 "${pair#*:}" "${london[@]}")" \
    --date 2027-01-01 "${london[@]}"
done
expect_next '2030-01-01 00:00:00' sunset "$(export_time 2027-01-01 .sun.set.time "${london[@]}")" \
  --date 01-01-2027 "${london[@]}"

# --date today is the date on the zone's clock: at 20:00 UTC on New Year's
# Day it is already the 2nd in Sydney, whose first sunrise that is.
expect_next '2027-01-01 20:00:00' sunrise "$(export_time 2027-01-02 .sun.rise.time "${sydney[@]}")" \
  --date today "${sydney[@]}"

# Offsets: a quarter of an hour before dusk, two hours after sunset, in
# every form --offset takes (seconds show in the time only when asked for).
expect_next '2027-01-01 12:00:00' dusk 2027-01-01T17:50+00:00 --offset -00:15 "${london[@]}"
for form in -0:15 -15 -15m -900s -00:15:00; do
  expect_next '2027-01-01 12:00:00' dusk 2027-01-01T17:50+00:00 --offset "$form" "${london[@]}"
done
expect_next '2027-01-01 12:00:00' dusk 2027-01-01T17:49:30+00:00 --offset -00:15:30 "${london[@]}"
expect_next '2027-01-01 12:00:00' sunset 2027-01-01T17:32+00:00 --offset 1h30m "${london[@]}"
expect_next '2027-01-01 12:00:00' sunset 2027-01-01T16:03:30+00:00 --offset 90s "${london[@]}"
[ "$(export_time 2027-01-01 .twilight.end.time "${london[@]}")" = 2027-01-01T18:05+00:00 ] ||
  fail "the export's dusk of 2027-01-01 moved: the offsets' expectations need it"
expect_next '2027-01-01 12:00:00' sunset 2027-01-01T18:02+00:00 --offset +02:00 "${london[@]}"
# Already past today with the offset: tomorrow's (dusk 18:06 on the 2nd).
[ "$(export_time 2027-01-02 .twilight.end.time "${london[@]}")" = 2027-01-02T18:06+00:00 ] ||
  fail "the export's dusk of 2027-01-02 moved"
expect_next '2027-01-01 17:56:00' dusk 2027-01-02T17:56+00:00 --offset -00:10 "${london[@]}"

# A polar site: in the midnight sun the next sunset is the first date the
# Sun sets again (the date before has none); in the white nights of May the
# next dusk is in the autumn.
got=$(at '2027-06-21 12:00:00' --next sunset "${svalbard[@]}")
date=${got%%T*}
[[ $date > 2027-08-15 && $date < 2027-09-01 ]] || fail "Svalbard's next sunset after midsummer is $got"
[ "$(export_time "$date" .sun.set.time "${svalbard[@]}")" = "$got" ] || fail "Svalbard's sunset $got is not the export's"
previous=$(date -u -d "$date - 1 day" +%F)
[ "$(export_time "$previous" .sun.set.time "${svalbard[@]}")" = null ] || fail "Svalbard has a sunset on $previous already"
[ "$(export_time "$previous" .sun.state "${svalbard[@]}")" = always_up ] || fail "$previous is not polar day"
ok
got=$(at '2027-05-01 12:00:00' --next dusk "${svalbard[@]}")
[[ ${got%%T*} > 2027-09-15 ]] || fail "Svalbard's next dusk after May 1 is $got"
ok

# Without site options: the configuration file's site and classic zone (the
# results screen's 2000-01-01 at 33.82, -84.35: sunset 17:39 EST), and the
# file is left as it is (no run is counted).
printf '33.82,-84.35,-5,1,3\r\n' >"$work/program/varnel.cfg"
expect_next '2000-01-01 12:00:00' sunset 2000-01-01T17:39-05:00
expect_next '2000-07-04 12:00:00' sunset 2000-07-04T20:52-04:00
[ "$(at '2000-01-01 12:00:00' --poll)" = twilight ] || fail "--poll at 07:00 EST, between dawn and sunrise"
ok
printf '33.82,-84.35,-5,1,3\r\n' >"$work/expected.cfg"
cmp -s "$work/program/varnel.cfg" "$work/expected.cfg" ||
  fail "the configuration file changed: $(od -An -c "$work/program/varnel.cfg")"
ok
rm "$work/program/varnel.cfg"

# None within a year: at 89 N the Sun never sinks 25 degrees.
status=0
at '2027-06-01 00:00:00' --next dusk --lat 89 --lon 0 --tz UTC --twilight 25 >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 65 ] || fail "no dusk in a year: status $status"
[ ! -s "$work/out" ] || fail "no dusk in a year wrote: $(cat "$work/out")"
grep -qx 'varnel: no dusk within 366 days after 2027-06-01 at this site' "$work/err" ||
  fail "no dusk in a year said: $(cat "$work/err")"
ok

# ------------------------------------------------------------------------
# --poll through 2027-01-01 in London: dawn 06:02, sunrise 08:05, sunset
# 16:02, dusk 18:05; with civil twilight the night comes sooner.
for pair in '05:59:00 night' '06:02:00 twilight' '08:04:59 twilight' '08:05:00 day' \
  '12:00:00 day' '16:01:00 day' '16:02:00 twilight' '18:04:00 twilight' '18:05:00 night' \
  '23:00:00 night'; do
  status=0
  got=$(at "2027-01-01 ${pair% *}" --poll "${london[@]}") || status=$?
  [ "$got" = "${pair#* }" ] && [ "$status" = 0 ] ||
    fail "--poll at ${pair% *}: got [$got] and status $status, expected [${pair#* }] and 0"
  ok
done
# --exit-status: the same word, and the status scripts test (2 day, 3 night,
# 4 twilight).
for pair in '05:59:00 night 3' '06:02:00 twilight 4' '12:00:00 day 2' '18:04:00 twilight 4' \
  '18:05:00 night 3'; do
  read -r moment word want <<<"$pair"
  status=0
  got=$(at "2027-01-01 $moment" --poll --exit-status "${london[@]}") || status=$?
  [ "$got" = "$word" ] && [ "$status" = "$want" ] ||
    fail "--poll --exit-status at $moment: got [$got] and status $status, expected [$word] and $want"
  ok
done
# A failed write is still the output's status, not the sky's.
status=0
at '2027-01-01 12:00:00' --poll --exit-status "${london[@]}" >/dev/full 2>"$work/err" || status=$?
[ "$status" = 74 ] || fail "--poll --exit-status to a full disk: status $status"
ok
[ "$(at '2027-01-01 17:00:00' --poll "${london[@]}" --twilight civil)" = night ] || fail "civil twilight at 17:00"
[ "$(at '2027-06-21 00:00:00' --poll "${svalbard[@]}")" = day ] || fail "midnight sun at Svalbard"
ok

# ------------------------------------------------------------------------
# --wait: on time, at once when past, and ended by signals.

# elapsed COMMAND...: runs it (output to $work/out and $work/err) and prints
# the seconds it took, with two decimals; its status is the command's.
elapsed() {
  local start end status=0
  start=$(date +%s%N)
  "$@" >"$work/out" 2>"$work/err" || status=$?
  end=$(date +%s%N)
  printf '%03d\n' "$(((end - start) / 10000000))" | sed 's/..$/.&/'
  return "$status"
}
# Sunset on 2027-01-01 is 16:02: a wait from three seconds before it.
seconds=$(elapsed at '2027-01-01 16:01:57' --wait sunset "${london[@]}") ||
  fail "a wait ended with status $?: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "--wait wrote to standard output: $(cat "$work/out")"
[ ! -s "$work/err" ] || fail "--wait wrote to standard error that is not a terminal: $(cat "$work/err")"
awk -v s="$seconds" 'BEGIN { exit !(s >= 2 && s <= 4) }' || fail "a wait of 3 s took $seconds s"
ok
# With an offset, the same: dusk 18:05 less a quarter of an hour.
seconds=$(elapsed at '2027-01-01 17:49:58' --wait dusk --offset -00:15 "${london[@]}") || fail "--offset wait failed"
awk -v s="$seconds" 'BEGIN { exit !(s >= 1 && s <= 3) }' || fail "a wait of 2 s took $seconds s"
ok
# The first sunset from 2027-01-01 when it is already the 2nd: refused at
# once with status 75, unless --run-missed asks for it.
status=0
seconds=$(elapsed at '2027-01-02 12:00:00' --wait sunset --date 2027-01-01 "${london[@]}") || status=$?
[ "$status" = 75 ] || fail "a wait for a moment long past: status $status"
[ ! -s "$work/out" ] || fail "a refused wait wrote to standard output"
[ "$(cat "$work/err")" = 'varnel: sunset at 2027-01-01T16:02+00:00 passed 19 h 58 min ago: missed (--run-missed goes on anyway)' ] ||
  fail "a refused wait said: $(cat "$work/err")"
awk -v s="$seconds" 'BEGIN { exit !(s < 1) }' || fail "a refused wait took $seconds s"
ok
seconds=$(elapsed at '2027-01-02 12:00:00' --wait sunset --date 2027-01-01 --run-missed "${london[@]}") ||
  fail "--run-missed: status $?: $(cat "$work/err")"
awk -v s="$seconds" 'BEGIN { exit !(s < 1) }' || fail "a wait for a past moment took $seconds s"
ok
# Within the minute's grace the task still runs, at once; past it, not.
seconds=$(elapsed at '2027-01-01 16:02:50' --wait sunset --date today "${london[@]}") ||
  fail "a wait 50 s after its moment: status $?: $(cat "$work/err")"
awk -v s="$seconds" 'BEGIN { exit !(s < 1) }' || fail "a wait within the grace took $seconds s"
ok
status=0
at '2027-01-01 16:03:30' --wait sunset --date today "${london[@]}" 2>"$work/err" || status=$?
[ "$status" = 75 ] && grep -qF 'passed 1 min ago' "$work/err" ||
  fail "a wait 90 s after its moment: status $status, $(cat "$work/err")"
ok
# A machine that sleeps through the moment: the wait is stopped (as a
# suspend stops it) until well past its moment, on a clock sixty times as
# fast, and then refuses the task; with --run-missed it ends in 0.
sleep_through() {
  local start pid status=0
  start=$(date +%s%N)
  # Sunset at 16:02 is 4 real seconds ahead.
  LD_PRELOAD="$faketime_lib" FAKETIME='@2027-01-01 15:58:00 x60' "$prog" --wait sunset "${london[@]}" "$@" \
    </dev/null >"$work/slept.out" 2>"$work/slept.err" &
  pid=$!
  # Asleep in its absolute wait on the wall clock (x86_64 clock_nanosleep,
  # CLOCK_REALTIME, TIMER_ABSTIME).
  poll_until 10 "the wait to begin" grep -q '^230 0x0 0x1 ' "/proc/$pid/syscall"
  kill -STOP "$pid"
  # Two real seconds past the moment are two minutes on the fast clock.
  poll_until 20 "the moment to pass" eval '(($(date +%s%N) - start > 6000000000))'
  kill -CONT "$pid"
  wait "$pid" || status=$?
  return "$status"
}
status=0
sleep_through || status=$?
[ "$status" = 75 ] && grep -qE '^varnel: sunset at 2027-01-01T16:02\+00:00 passed [0-9]+ min ago: missed' "$work/slept.err" ||
  fail "a wait slept through: status $status, $(cat "$work/slept.err")"
ok
sleep_through --run-missed || fail "a wait slept through with --run-missed: status $?, $(cat "$work/slept.err")"
ok
# On a terminal, standard error says what it waits for.
if command -v script >/dev/null; then
  LD_PRELOAD="$faketime_lib" FAKETIME='@2027-01-01 16:01:59' script -qec \
    "'$prog' --wait sunset ${london[*]}" /dev/null >"$work/tty" </dev/null || fail "the wait on a terminal failed"
  grep -q 'varnel: waiting for sunset at 2027-01-01T16:02+00:00' "$work/tty" ||
    fail "on a terminal the wait said: $(cat -v "$work/tty")"
  ok
fi
# SIGTERM and SIGINT end a long wait at once with the usual statuses. Job
# control gives the background wait its own process group, where SIGINT is
# not ignored as it is for a plain background job of a script.
set -m
for signal in TERM INT; do
  LD_PRELOAD="$faketime_lib" FAKETIME='@2027-01-01 12:00:00' "$prog" --wait dusk "${london[@]}" </dev/null &
  pid=$!
  sleep 0.3
  start=$(date +%s%N)
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  took=$((($(date +%s%N) - start) / 1000000))
  want=$((128 + $(kill -l "$signal")))
  [ "$status" = "$want" ] || fail "SIG$signal: status $status, expected $want"
  ((took < 1000)) || fail "SIG$signal took $took ms to end the wait"
  ok
done
set +m

# ------------------------------------------------------------------------
# Bad input: one line naming the fault, status 64, nothing on standard output.
bad_cases=(
  "--next noon|--next: 'noon' is not an event"
  "--wait Dusk|--wait: 'Dusk' is not an event"
  "--next|--next needs a value"
  "--next sunset --offset 1:3|--offset: '1:3' is not an offset (+-HH:MM, +-H:MM, +-HH:MM:SS, minutes (-15 or -15m), or 90s, 2h, 1h30m; below 24 hours)"
  "--next sunset --offset 1h30|--offset: '1h30' is not an offset"
  "--next sunset --offset 24h|--offset: '24h' is not an offset"
  "--poll --run-missed|--run-missed needs --wait"
  "--next dusk --exit-status|--exit-status needs --poll"
  "--next dusk --date +100000d|--date: '+100000d' is outside 1800-01-01 .. 2200-12-31 (today is 2027-01-01)"
  "--next sunset --offset +24:00|--offset: '+24:00' is not an offset"
  "--wait dusk --offset -00:60|--offset: '-00:60' is not an offset"
  "--offset -00:15|--offset needs --next or --wait"
  "--wait dusk --from 2027-01-01 --to 2027-01-02|--wait cannot be combined with --from"
  "--next dusk --from 2027-01-01 --to 2027-01-02|--next cannot be combined with --from"
  "--wait dusk --next dawn|--next, --wait and --poll cannot be combined"
  "--poll --next dawn|--next, --wait and --poll cannot be combined"
  "--poll --date 2027-01-01|--poll cannot be combined with --date"
  "--poll --offset +00:10|--poll cannot be combined with --offset"
  "--next dusk --format json|--next cannot be combined with --format"
  "--wait dusk --output x.txt|--wait cannot be combined with --output"
)
for entry in "${bad_cases[@]}"; do
  # shellcheck disable=SC2206
  args=(${entry%%|*})
  want=${entry#*|}
  status=0
  at '2027-01-01 12:00:00' "${london[@]}" "${args[@]}" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 64 ] || fail "[${args[*]}]: status $status, expected 64"
  [ ! -s "$work/out" ] || fail "[${args[*]}] wrote to standard output"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -qF "varnel: $want" "$work/err" ||
    fail "[${args[*]}]: said [$(cat "$work/err")], expected [varnel: $want...]"
  ok
done
# Without a site or a configuration file: status 78, nothing waits.
status=0
seconds=$(elapsed at '2027-01-01 12:00:00' --wait dusk) || status=$?
[ "$status" = 78 ] || fail "--wait without a site: status $status"
grep -q 'configuration file' "$work/err" || fail "--wait without a site said: $(cat "$work/err")"
ok

echo "events_test: $checks checks passed"
