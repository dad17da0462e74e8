#!/usr/bin/env bash
# The one-shot modes end to end: switch N's standard output byte for byte,
# switch P's long printout into a file or a pipe, the command-line errors and
# the checks of the configuration file. Every run has no terminal at all
# (setsid, standard input /dev/null, output to files) unless a case gives it a
# pseudo-terminal on purpose, and runs from a private program directory holding
# a copy of the binary and its own varnel.cfg; faketime fixes "today".
#
#   bash tests/e2e/oneshot_test.sh <varnel-binary> [<build-dir>]
#
# The golden files are in tests/fixtures/oneshot/; the comment above each case
# says where its numbers were checked. crosscheck.py there recomputes the
# times from published low-precision formulae that share nothing with the
# program's engine.
set -euo pipefail

binary=${1:?usage: oneshot_test.sh <varnel-binary> [<build-dir>]}
[ -x "$binary" ] || { echo "FAIL: $binary is not an executable" >&2; exit 1; }
for tool in faketime setsid script timeout od cmp diff; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../fixtures/oneshot" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export TZ=UTC LC_ALL=C XDG_CONFIG_HOME="$work/xdg"
unset VARNEL_PRINTER
# faketime preloads itself, so ASan must not insist on coming first; a
# sanitizer report gets an exit status of its own, so it can never pass for
# the program's ordinary exit status 1.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=87:print_stacktrace=1"

mkdir "$work/program"
prog="$work/program/varnel"
cfg="$work/program/varnel.cfg"
cp "$binary" "$prog"
out="$work/stdout"
err="$work/stderr"

case_name=""
passed=0
failed=0
case_failed=0
begin() {
  case_name=$1
  case_failed=0
}
fail() {
  echo "FAIL [$case_name]: $*" >&2
  case_failed=1
}
end() {
  if ((case_failed)); then failed=$((failed + 1)); else passed=$((passed + 1)); fi
}

# The bytes of a file, one line of od per 16 bytes, so a diff shows where.
bytes() { od -An -c -v -w16 "$1"; }
# expect_bytes WHAT EXPECTED-FILE ACTUAL-FILE
expect_bytes() {
  cmp -s "$2" "$3" && return 0
  fail "$1: the bytes differ (< expected, > actual):"
  diff <(bytes "$2") <(bytes "$3") | head -n 24 >&2 || true
}
# expect_text WHAT TEXT ACTUAL-FILE: the file holds exactly TEXT (printf escapes).
expect_text() {
  printf "$2" >"$work/want"
  expect_bytes "$1" "$work/want" "$3"
}
expect_empty() {
  [ -s "$2" ] || return 0
  fail "$1 is not empty:"
  bytes "$2" | head -n 8 >&2 || true
}
expect_status() {
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}
# A refusal: non-zero, and neither a signal nor a sanitizer report.
expect_refusal() {
  if [ "$status" -eq 0 ] || [ "$status" -ge 86 ]; then
    fail "exit status $status, expected an ordinary failure (1..85)"
  fi
}
expect_no_sanitizer_report() {
  if grep -aqE 'Sanitizer|runtime error:' "$err"; then
    fail "sanitizer report:"
    head -n 20 "$err" >&2
  fi
}

# site BYTES: the configuration file holds exactly these bytes (printf escapes).
site() { printf "$1" >"$cfg"; cp "$cfg" "$work/cfg.before"; }
site_line() { site "$1\r\n"; }
expect_site_unchanged() {
  if [ ! -e "$cfg" ]; then
    fail "the configuration file is gone"
  else
    expect_bytes "the configuration file" "$work/cfg.before" "$cfg"
  fi
}

# run_on DAY ARGS...: runs the program at noon of DAY with no terminal; status
# in $status, standard output and standard error in $out and $err.
run_on() {
  local day=$1
  shift
  status=0
  faketime "$day 12:00:00" setsid -w "$prog" "$@" </dev/null >"$out" 2>"$err" || status=$?
  expect_no_sanitizer_report
}
# run_in_pty ARGS...: a screen run on a pseudo-terminal (standard error to $err).
run_in_pty() {
  local command
  command="TERM=xterm $(printf '%q ' "$prog" "$@") 2>$(printf '%q' "$err")"
  status=0
  timeout 30 script -qec "$command" /dev/null </dev/null >"$out" || status=$?
  expect_no_sanitizer_report
}

# The runs really have no controlling terminal.
if setsid -w sh -c ': </dev/tty' 2>/dev/null; then
  echo "FAIL: setsid left a controlling terminal; the no-terminal cases prove nothing" >&2
  exit 1
fi
script -qec 'test -t 0 && test -t 2' /dev/null </dev/null >/dev/null ||
  { echo "FAIL: script gives no pseudo-terminal; the screen-run cases prove nothing" >&2; exit 1; }

atlanta="33.82,-84.35,-5,1,3"

# ---------------------------------------------------------------------------
# 1. Switch N: four header lines and the one line, each ended LF CR, nothing
# on standard error, status 0, and the run count of the file left alone (the
# sites are written with a count of 3, which a screen run would raise).
n_case() {  # n_case FIXTURE SITE DAY ARGS...
  local fixture=$1 line=$2 day=$3
  shift 3
  begin "N $fixture ($line, $day, $*)"
  site_line "$line"
  run_on "$day" "$@"
  expect_status 0
  expect_bytes "standard output" "$fixtures/n_$fixture.txt" "$out"
  expect_empty "standard error" "$err"
  expect_site_unchanged
  end
}

# Reference values of this date and site: sunrise 7.7148 h, sunset 17.6652 h,
# twilight 6.2289 h and 19.1491 h, moonrise 3.1259 h, moonset 14.4330 h, so
# darkness 6.2289 + 24 - 19.1491 = 11.08; crosscheck.py gives the same minutes.
n_case atlanta_2000-01-01 "$atlanta" 2000-01-01 /N
n_case atlanta_2000-01-01 "$atlanta" 2000-01-01 /n
n_case atlanta_2000-01-01 "$atlanta" 2000-01-01 -N /L
# Midnight sun at 70 N: Sun up and twilight all day, so four "-----" and no
# darkness; the Moon's 1:14 and 4:44 are within a minute of crosscheck.py.
n_case polar_2000-06-21 "70,20,1,0,3" 2000-06-21 /N
# Polar night: no sunrise or sunset, yet twilight 6.4374 h and 16.8544 h, so
# darkness 13.58; the Moon's 3:55 and 12:14 agree with crosscheck.py.
n_case polar_2000-12-21 "70,20,1,0,3" 2000-12-21 /N
# The darkness stays within the day. London with summer time on May 20 and
# Reykjavik in spring: the evening twilight found on the date ended after
# midnight, before the morning twilight begins, so the darkness is the time
# between them (1.4 and 2.9 hours). At 85 N at midwinter the Sun stays deeper
# than the twilight angle all day: 24.0 hours of darkness.
n_case london_2026-05-20 "51.5,-0.12,0,1,3" 2026-05-20 /N
n_case reykjavik_2026-04-05 "64.13,-21.9,0,0,3" 2026-04-05 /N
n_case polar85_2000-12-21 "85,20,1,0,3" 2000-12-21 /N
# No moonrise on this date; the moonset 11.3471 h is the reference value, the
# Sun's times agree with crosscheck.py to the minute.
n_case atlanta_2000-01-26 "$atlanta" 2000-01-26 /N
# Zones east of Greenwich and on it (Tokyo +9 no daylight time, London 0):
# almanac times 6:51/16:38 and 8:06/16:02 for New Year's Day; every time
# within a minute of crosscheck.py.
n_case tokyo_2000-01-01 "35.68,139.77,9,0,3" 2000-01-01 /N
n_case london_2000-01-01 "51.5,-0.12,0,0,3" 2000-01-01 /N
# Daylight time from 2007 on: the second Sunday of March is EDT, the first
# Sunday of November EST; each date's times agree with crosscheck.py at the
# offset named (Saturday -5 then Sunday -4; Saturday -4 then Sunday -5), so
# the Sun's times jump by an hour less the day's drift.
n_case atlanta_2024-03-09 "$atlanta" 2024-03-09 /N
n_case atlanta_2024-03-10 "$atlanta" 2024-03-10 /N
n_case atlanta_2024-11-02 "$atlanta" 2024-11-02 /N
n_case atlanta_2024-11-03 "$atlanta" 2024-11-03 /N
# Before 2007: the first Sunday of April is EDT, the last Sunday of October
# EST (checked the same way).
n_case atlanta_1991-04-06 "$atlanta" 1991-04-06 /N
n_case atlanta_1991-04-07 "$atlanta" 1991-04-07 /N
n_case atlanta_1991-10-26 "$atlanta" 1991-10-26 /N
n_case atlanta_1991-10-27 "$atlanta" 1991-10-27 /N

# A missing file: the message, a bell and an empty line on standard error,
# nothing on standard output; with C the file is deleted first.
for mode in /N /P; do
  begin "$mode without a configuration file"
  rm -f "$cfg"
  VARNEL_PRINTER="$work/missing.prn" run_on 2000-01-01 "$mode"
  expect_refusal
  expect_text "standard error" 'Unable to open VARNEL.CFG\n\a\n' "$err"
  expect_empty "standard output" "$out"
  [ ! -e "$work/missing.prn" ] || fail "a printout was made"
  end
done
begin "/N /C deletes the file, then cannot open it"
site_line "$atlanta"
run_on 2000-01-01 /N /C
expect_refusal
[ ! -e "$cfg" ] || fail "the configuration file is still there"
expect_text "standard error" 'Unable to open VARNEL.CFG\n\a\n' "$err"
expect_empty "standard output" "$out"
end

# ---------------------------------------------------------------------------
# 2. The command line.
while IFS='|' read -r arguments message; do
  begin "command line $arguments"
  site_line "$atlanta"
  read -ra words <<<"$arguments"
  run_on 2000-01-01 "${words[@]}"
  expect_refusal
  expect_text "standard error" "$message\n" "$err"
  expect_empty "standard output" "$out"
  expect_site_unchanged
  end
done <<'EOF'
/N /P|Incompatible command line parameters.
/N /S|Incompatible command line parameters.
/P /M|Incompatible command line parameters.
/n /p|Incompatible command line parameters.
/4|Twilight angle must be between 5 and 25 degrees
/26|Twilight angle must be between 5 and 25 degrees
/99999|Twilight angle must be between 5 and 25 degrees
/N 99999999999999999999999|Twilight angle must be between 5 and 25 degrees
20.5|Decimals not allowed in twilight angle
/N x.y|Decimals not allowed in twilight angle
EOF

# A twilight angle of 20 moves both twilight times out (6:03 and 19:18, as
# crosscheck.py gives for 20 degrees; darkness 10.75) and leaves the rest.
n_case atlanta_2000-01-01_angle20 "$atlanta" 2000-01-01 /20 /N
n_case atlanta_2000-01-01_angle20 "$atlanta" 2000-01-01 -20 /N
n_case atlanta_2000-01-01_angle20 "$atlanta" 2000-01-01 /N 18 20
# Angle 0 is accepted: twilight at the Sun's geometric rising and setting
# (7:47 and 17:35 in crosscheck.py), after the sunrise and before the sunset.
n_case atlanta_2000-01-01_angle0 "$atlanta" 2000-01-01 /N /0

# The one line's fields: 1 Rise, 2 Twi, 3 Set, 4 Twi, 5 moonrise, 6 moonset, 7 darkness.
fields() { tr -d '\r' <"$1" | sed -n 5p | awk '{print $2, $4, $6, $8, $10, $12, $13}'; }
minutes() { echo $((10#${1%%:*} * 60 + 10#${1##*:})); }
begin "angle 20 against angle 18"
read -ra at18 <<<"$(fields "$fixtures/n_atlanta_2000-01-01.txt")"
site_line "$atlanta"
run_on 2000-01-01 /20 /N
read -ra at20 <<<"$(fields "$out")"
if [ "${#at20[@]}" -ne 7 ]; then
  fail "no result line: $(tr -d '\r' <"$out" | tail -n 1)"
else
  for i in 0 2 4 5; do
    [ "${at18[i]}" = "${at20[i]}" ] || fail "field $((i + 1)) moved: ${at18[i]} -> ${at20[i]}"
  done
  for i in 1 3 6; do
    [ "${at18[i]}" != "${at20[i]}" ] || fail "field $((i + 1)) did not move: ${at20[i]}"
  done
  (($(minutes "${at20[1]}") < $(minutes "${at18[1]}"))) ||
    fail "morning twilight ${at20[1]} is not before ${at18[1]}"
  (($(minutes "${at20[3]}") > $(minutes "${at18[3]}"))) ||
    fail "evening twilight ${at20[3]} is not after ${at18[3]}"
fi
end

# /N/C is the one word NC once the slashes go: ignored, so this is a screen
# run (refused here for want of a terminal) and the file stays. The count 8
# keeps a screen start-up from rewriting the file.
begin "/N/C is one word"
site_line "33.82,-84.35,-5,1,8"
run_on 2000-01-01 /N/C
expect_refusal
expect_site_unchanged
grep -aq 'terminal' "$err" || fail "standard error does not ask for a terminal: $(cat "$err")"
end
n_case atlanta_2000-01-01 "$atlanta" 2000-01-01 /N/C /N

# Hostile tails never crash: exit status 0 or 1, never a signal or a report.
long_word=$(head -c 100000 /dev/zero | tr '\0' 'A')
many_words=()
for ((i = 0; i < 3000; i++)); do many_words+=("/N"); done
tails=(
  "$long_word"
  "/N $long_word"
  "/N /$long_word"
  "${long_word//A/7}"
  "/N ${long_word//A/ }"
  "${long_word//A/,}"
  $'\xff\xfe\x80\xc3'
  $'/N \xc3\xa9\xe2\x98\x83 \x01\x1b[2J\t\\,'
  $'/N\t/L,\\'
  "/N 0000000000000000000000000000000000000020"
)
for tail_text in "${tails[@]}" ""; do
  begin "hostile tail of ${#tail_text} bytes: ${tail_text:0:24}"
  site_line "33.82,-84.35,-5,1,8"
  run_on 2000-01-01 "$tail_text"
  [ "$status" -eq 0 ] || [ "$status" -eq 1 ] || fail "exit status $status"
  end
done
begin "3000 words"
site_line "33.82,-84.35,-5,1,8"
run_on 2000-01-01 "${many_words[@]}"
[ "$status" -eq 0 ] || [ "$status" -eq 1 ] || fail "exit status $status"
end

# ---------------------------------------------------------------------------
# 3. Configuration files that cannot be used: a message naming the file (and
# the field at fault, where there is one), a non-zero status, nothing on
# standard output, the file byte for byte as it was. Each is tried by a
# screen run on a pseudo-terminal and by /N. The count 3 would make a screen
# start-up rewrite a good file.
while IFS='|' read -r label content field; do
  for mode in screen /N; do
    begin "configuration $label, $mode"
    site "$content"
    if [ "$mode" = screen ]; then run_in_pty; else run_on 2000-01-01 /N; fi
    expect_refusal
    grep -aqF "$cfg" "$err" || fail "the message does not name $cfg: $(head -c 300 "$err")"
    if [ -n "$field" ] && ! grep -aqi "$field" "$err"; then
      fail "the message does not name the $field: $(head -c 300 "$err")"
    fi
    # On the terminal too: the screen was never taken over.
    expect_empty "standard output" "$out"
    expect_site_unchanged
    end
  done
done <<'EOF'
empty||
garbage|garbage\r\n|
binary bytes|\000\377\001,\200\r\n|
four numbers|33.82,-84.35,-5,1\r\n|
not a number|nan,-84.35,-5,1,3\r\n|latitude
too large for a double|33.82,1e999,-5,1,3\r\n|longitude
latitude 91|91,-84.35,-5,1,3\r\n|latitude
longitude 181|33.82,181,-5,1,3\r\n|longitude
zone 15|33.82,-84.35,15,1,3\r\n|zone
daylight-time flag 2|33.82,-84.35,-5,2,3\r\n|daylight
EOF

# A screen run with no terminal at all says that it needs one and that /N
# gives the one line.
begin "screen run without a terminal"
site_line "33.82,-84.35,-5,1,8"
run_on 2000-01-01
expect_status 1
expect_empty "standard output" "$out"
[ "$(wc -l <"$err")" -eq 1 ] || fail "expected one line on standard error, got: $(cat "$err")"
grep -aq 'terminal' "$err" || fail "the line does not say a terminal is needed: $(cat "$err")"
grep -aq '/N' "$err" || fail "the line does not point to /N: $(cat "$err")"
end

# ---------------------------------------------------------------------------
# 4. Switch P: the long printout of today into the printer file, nothing on
# standard output. The fixture was written by hand from the printout rules:
# Sun RA 281.517 deg = 18.768 h, Dec -23.014, azimuths 117.47 and 242.58,
# the Moon's RA 230.764 deg = 15.384 h and Dec -13.381 at the midnight that
# ends the date, azimuths 102.53 and 255.42, equation of time -3.3005 min.
# The age and colongitude are for the day count of the one-shot run, 0h UT of
# the date: phase angle 297.4 (crosscheck.py: 297.39), so 24.4 days, Waning
# Crescent, colongitude 207.
printout="$fixtures/p_atlanta_2000-01-01.prn"
begin "P into a new file"
site_line "$atlanta"
VARNEL_PRINTER="$work/printout.prn" run_on 2000-01-01 /P
expect_status 0
expect_bytes "the printout" "$printout" "$work/printout.prn"
expect_empty "standard output" "$out"
expect_empty "standard error" "$err"
expect_site_unchanged
end

begin "P adds to an existing file"
printf 'earlier page\n\r\f' >"$work/kept.prn"
cat "$work/kept.prn" "$printout" >"$work/kept.want"
VARNEL_PRINTER="$work/kept.prn" run_on 2000-01-01 -p
expect_status 0
expect_bytes "the printout" "$work/kept.want" "$work/kept.prn"
end

begin "P through a spooler pipe"
VARNEL_PRINTER="|cat >$(printf '%q' "$work/piped.prn")" run_on 2000-01-01 /P
expect_status 0
expect_bytes "the piped printout" "$printout" "$work/piped.prn"
expect_empty "standard output" "$out"
end

# Printers that fail: "Printer error." and a bell, a non-zero status that is
# no SIGPIPE death (141), nothing on standard output.
for printer in /dev/full "$work/no-such-directory/printout.prn" "|false" \
  "|$work/no-such-command"; do
  begin "P to $printer"
  VARNEL_PRINTER="$printer" run_on 2000-01-01 /P
  expect_refusal
  [ "$status" -ne 141 ] || fail "killed by SIGPIPE"
  tail -c 16 "$err" >"$work/err.tail"
  expect_text "the end of standard error" 'Printer error.\n\a' "$work/err.tail"
  expect_empty "standard output" "$out"
  end
done

echo "oneshot: $passed passed, $failed failed"
((failed == 0))
