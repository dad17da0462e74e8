#!/usr/bin/env bash
# The year chart (--chart): the SVG parses as XML and renders with a real
# renderer, whose pixels are read at known places (65 N around midsummer,
# the equator, 78 N in December, a night of full Moon); the terminal chart
# in tmux at 80 x 25 and 200 x 50 with its cells, legend and today's mark;
# bad input gets a message, the usage status and no file.
#
# usage: chart_test.sh <varnel-binary> <build-dir>

set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

for tool in xmllint rsvg-convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
# The system's Python, which has the Debian package python3-pil (a Python
# of its own earlier on the PATH may not).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import PIL' 2>/dev/null || fail "python3-pil is not installed"
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -e "$faketime_lib" ] || fail "libfaketime is not installed"

# Date indexes of 2027 (January 1 is 0).
june_10=160 june_21=171 july_1=181 dec_1=334 dec_21=354 dec_31=364
jan_6=5 jan_21=20

# ------------------------------------------------------------------ SVG

# svg NAME ARGS...: writes $work/NAME.svg with --chart ARGS and renders it
# at two pixels per unit to $work/NAME.png.
svg() {
  local name=$1
  shift
  "$varnel" --chart --format svg --output "$work/$name.svg" "$@" || fail "--chart $* ended with $?"
  xmllint --noout "$work/$name.svg" || fail "$name.svg is not well-formed XML"
  ok
  rsvg-convert -w 2160 -h 1520 "$work/$name.svg" -o "$work/$name.png" || fail "rsvg-convert failed on $name.svg"
  ok
}

# pixels NAME CHECKS...: runs the checks of chart_pixels below on NAME.png.
pixels() {
  local name=$1
  shift
  "$python" - "$work/$name.png" "$@" <<'EOF' || fail "pixels of $name.png"
import sys
from PIL import Image

# The drawing's geometry (user units) and fills; the PNG has 2 px a unit.
SCALE, LEFT, TOP, COLUMN, HOUR = 2, 64, 96, 2.6, 24
FILLS = {"day": (0xF6, 0xD7, 0x7A), "twilight": (0x3F, 0x6F, 0xB5), "dark": (0x0C, 0x18, 0x36)}

image = Image.open(sys.argv[1]).convert("RGB")

def kind(pixel):
    best = min(FILLS, key=lambda k: sum((a - b) ** 2 for a, b in zip(pixel, FILLS[k])))
    distance = sum((a - b) ** 2 for a, b in zip(pixel, FILLS[best])) ** 0.5
    # The Moon's light lies over the night as a pale veil.
    return best if distance < 20 else "moon"

def column(index):
    """The kind of every minute of a date's column (noon to noon), leaving
    out the minutes next to the hour lines."""
    x = round((LEFT + (index + 0.5) * COLUMN) * SCALE)
    kinds = []
    for minute in range(24 * 60):
        if minute % 180 < 3 or minute % 180 > 177:
            continue
        y = round((TOP + (minute + 0.5) / 60 * HOUR) * SCALE)
        kinds.append(kind(image.getpixel((x, y))))
    return kinds

def hours(kinds, *wanted):
    return sum(k in wanted for k in kinds) * 24 / len(kinds)

def at(index, hour_after_noon):
    x = round((LEFT + (index + 0.5) * COLUMN) * SCALE)
    y = round((TOP + hour_after_noon * HOUR) * SCALE)
    return kind(image.getpixel((x, y)))

failures = []
for check in sys.argv[2:]:
    name, *args = check.split(":")
    if name == "no-darkness":  # first:last: no dark minute in those columns
        for index in range(int(args[0]), int(args[1]) + 1):
            dark = hours(column(index), "dark")
            if dark > 0:
                failures.append(f"date {index}: {dark:.2f} h of darkness")
    elif name == "night-hours":  # index:hours:tolerance: Sun below the horizon
        got = hours(column(int(args[0])), "twilight", "dark", "moon")
        if abs(got - float(args[1])) > float(args[2]):
            failures.append(f"date {args[0]}: {got:.2f} h of night, expected {args[1]}")
    elif name == "dark-hours-over":  # index:hours
        got = hours(column(int(args[0])), "dark", "moon")
        if got < float(args[1]):
            failures.append(f"date {args[0]}: {got:.2f} h of darkness, expected over {args[1]}")
    elif name == "only":  # first:last:kinds,...: nothing else in those columns
        allowed = args[2].split(",")
        for index in range(int(args[0]), int(args[1]) + 1):
            other = {k for k in column(index) if k not in allowed}
            if other:
                failures.append(f"date {index}: shows {sorted(other)}")
    elif name == "at":  # index:hour:kind[|kind]: the kind at that hour after noon
        got = at(int(args[0]), float(args[1]))
        if got not in args[2].split("|"):
            failures.append(f"date {args[0]} at {args[1]} h after noon: {got}, expected {args[2]}")
    else:
        failures.append(f"unknown check {check}")
if failures:
    print("\n".join(failures[:10]), file=sys.stderr)
    sys.exit(1)
EOF
  ok
}

svg north65 --lat 65 --lon 25.5 --tz Europe/Helsinki --date 2027-06-01
pixels north65 "no-darkness:$june_10:$july_1" "at:$june_21:0.5:day" "dark-hours-over:$dec_21:12"

svg equator --lat 0 --lon 0 --tz UTC --from 2027-01-01 --to 2027-01-02
pixels equator "night-hours:0:11.9:0.3" "night-hours:90:11.9:0.3" "night-hours:$june_21:11.9:0.3" \
  "night-hours:270:11.9:0.3" "night-hours:$dec_31:11.9:0.3" "at:$june_21:12.25:dark|moon"

svg north78 --lat 78.2 --lon 15.6 --tz Arctic/Longyearbyen --date 2027-12-24
pixels north78 "only:$dec_1:$dec_31:twilight,dark,moon" "at:$june_21:12.25:day"
svg north78civil --lat 78.2 --lon 15.6 --tz Arctic/Longyearbyen --date 2027-12-24 --twilight civil
pixels north78civil "only:$dec_1:$dec_31:dark,moon"

# The night of January 21, 2027 (Moon rises 16:03, sets 07:26) against that
# of January 6 (new Moon, rising after dawn).
svg newyork --lat 40.7 --lon -74 --tz America/New_York --date 2027-01-21
pixels newyork "at:$jan_21:12.25:moon" "at:$jan_21:9:moon" "at:$jan_21:16:moon" "at:$jan_6:12.25:dark" \
  "at:$jan_6:16:dark"
grep -q 'Nights of 2027 at 40&#176;42.N 74&#176;00.W, zone America/New_York, twilight 18&#176;' \
  "$work/newyork.svg" || fail "the SVG's title"
ok
# Two clock changes in New York, no today's line in another year.
[ "$(grep -c '<title>clock change</title>' "$work/newyork.svg")" = 2 ] || fail "the clock-change marks"
ok
grep -q 'fill="#d7191c">today<' "$work/newyork.svg" && fail "a today's line in a year that is not this year"
ok
# This year's chart has it, on today's column (July 4, 2027: date 184).
LD_PRELOAD=$faketime_lib FAKETIME='@2027-07-04 12:00:00' \
  "$varnel" --chart --lat 40.7 --lon -74 --tz America/New_York --format svg --output "$work/thisyear.svg"
grep -q "<line x1=\"$(awk 'BEGIN { printf "%g", 64 + 184 * 2.6 + 1.3 }')\"[^>]*stroke=\"#d7191c\"" "$work/thisyear.svg" ||
  fail "no today's line on July 4 in this year's SVG"
ok

# ------------------------------------------------------------ bad input

echo "keep me" >"$work/kept.svg"
bad_run() {
  local want_status=$1 want_message=$2
  shift 2
  local status=0
  "$varnel" "$@" >"$work/bad.out" 2>"$work/bad.err" || status=$?
  [ "$status" = "$want_status" ] || fail "$* ended with $status, expected $want_status"
  grep -qF -- "$want_message" "$work/bad.err" || fail "$*: message [$(cat "$work/bad.err")]"
  [ "$(wc -l <"$work/bad.err")" = 1 ] || fail "$*: more than one line of message"
  [ -s "$work/bad.out" ] && fail "$*: wrote to standard output"
  ok
}
site=(--lat 0 --lon 0 --tz UTC)
bad_run 64 "1799-12-31" --chart "${site[@]}" --date 1799-12-31 --format svg --output "$work/kept.svg"
bad_run 64 "2201-01-01" --chart "${site[@]}" --from 2201-01-01 --to 2201-01-02 --format svg --output "$work/bad.svg"
bad_run 74 "$work/missing/x.svg" --chart "${site[@]}" --format svg --output "$work/missing/x.svg"
bad_run 74 "/dev/full" --chart "${site[@]}" --format svg --output /dev/full
bad_run 64 "--format svg needs --chart" "${site[@]}" --format svg
bad_run 64 "--chart" --chart "${site[@]}" --format csv
[ "$(cat "$work/kept.svg")" = "keep me" ] || fail "a refused run changed the file"
ok
[ -e "$work/bad.svg" ] && fail "a refused run left a file"
ok
leftovers=$(find "$work" -maxdepth 1 -name '.*.svg*' | wc -l)
[ "$leftovers" = 0 ] || fail "temporary files left behind"
ok

# Without a terminal the chart is plain text: no escape codes, shades.
"$varnel" --chart "${site[@]}" --date 2027-01-01 >"$work/plain.txt"
grep -q $'\x1b' "$work/plain.txt" && fail "escape codes in the chart written to a file"
ok
[ "$(wc -l <"$work/plain.txt")" = 24 ] || fail "the plain chart has $(wc -l <"$work/plain.txt") lines"
grep -q '█' "$work/plain.txt" || fail "no darkness shade in the plain chart"
ok
# --output without --format svg: the same plain chart, in a file.
"$varnel" --chart "${site[@]}" --date 2027-01-01 --output "$work/plain-file.txt" >"$work/plain-file.out"
[ -s "$work/plain-file.out" ] && fail "--output also wrote to standard output"
cmp -s "$work/plain.txt" "$work/plain-file.txt" || fail "the chart written by --output differs"
ok

# ------------------------------------------------------------- terminal

# A tmux server of its own for the next pane: one that is still going away
# after kill-server must not take the new session with it.
new_server() {
  tmx kill-server 2>/dev/null || true
  servers=$((${servers:-0} + 1))
  socket="$work/tmux-chart-$servers.sock"
}

# chart_in_pane COLUMNS ROWS [VARIABLE=VALUE...]: the chart of 65 N in a
# pane of that size (its terminal type tmux-256color unless TERM is given),
# run as the pane's own command so nothing scrolls it; "today" is July 4,
# 2027. Its standard error goes to $work/pane.err; it must end with status
# $want_status (default 0).
chart_in_pane() {
  local columns=$1 rows=$2
  shift 2
  new_server
  rm -f "$work/status"
  tmx new-session -d -x "$columns" -y "$rows" -s t \
    "env LC_ALL=C.UTF-8 TZ=UTC LD_PRELOAD=$faketime_lib FAKETIME='@2027-07-04 12:00:00' $* '$varnel' --chart --lat 65 --lon 25.5 --tz Europe/Helsinki 2>'$work/pane.err'; echo \$? >'$work/status'; sleep 60"
  poll 15 "the chart to be written" test -s "$work/status"
  [ "$(cat "$work/status")" = "${want_status:-0}" ] ||
    fail "--chart $* in the pane ended with $(cat "$work/status"): $(cat "$work/pane.err")"
  ok
}
# No cell of the pane has a colour or an attribute.
pane_is_plain() { ! capture_styled | grep -q $'\x1b\\['; }

# cell_style ROW COL: pane_cells' style line of one cell.
cell_style() { capture_styled | "$cells" "$1" "$2" | sed -n 2p; }
cell_text() { capture_styled | "$cells" "$1" "$2" "${3:-1}" | sed -n 1p; }

# check_column COL FIRST-ROW LAST-ROW FORBIDDEN...: no cell of the column
# shows a forbidden colour in either half.
check_column() {
  local col=$1 first=$2 last=$3
  shift 3
  local row style colour
  for ((row = first; row <= last; row++)); do
    style=$(cell_style "$row" "$col")
    [ "$(cell_text "$row" "$col")" = "▀" ] || fail "row $row, column $col is not a chart cell"
    for colour in "$@"; do
      case " $style " in
        *" fg=$colour "* | *" bg=$colour "*) fail "row $row, column $col has colour $colour ($style)" ;;
      esac
    done
  done
  ok
}

# 256 colours: daylight 222, twilight 25, darkness 17.
terminal_checks() {
  local columns=$1 rows=$2 per_column=$3
  chart_in_pane "$columns" "$rows"
  local plot_rows=$((rows - 1 - 5)) june_col=$((4 + june_21 / per_column)) dec_col=$((4 + dec_21 / per_column))
  local today_col=$((4 + 184 / per_column))
  expect_text 1 4 "Nights of 2027 at 65°00'N 25°30'E, zone Europe/Helsinki, twilight 18°"
  expect_text 2 4 "Jan"
  expect_text 4 1 "12"
  # Midsummer: no darkness from noon to noon; the top row is daylight.
  check_column "$june_col" 4 $((3 + plot_rows)) 17
  [ "$(cell_style 4 "$june_col")" = "fg=222 bg=222 bold=0 blink=0 reverse=0" ] || fail "noon of June 21: $(cell_style 4 "$june_col")"
  ok
  # December: the middle of the night is dark (or moonlit), never daylight.
  check_column "$dec_col" $((4 + plot_rows / 3)) $((3 + 2 * plot_rows / 3)) 222 25
  # Today's mark on the row above the plot.
  expect_cells 3 "$today_col" "▼" "fg=9 bg=default bold=1 blink=0 reverse=0"
  # The legend: swatches and names.
  expect_text $((rows - 2)) 6 " daylight"
  pane_has "twilight  " || fail "the legend's twilight"
  pane_has " darkness  " || fail "the legend's darkness"
  pane_has "Moon up, brighter near full" || fail "the legend's Moon"
  pane_has "▼ today  ♦ clock change  a column $per_column days" || fail "the legend's marks"
  ok
  [ "$(cell_style $((rows - 2)) 4)" = "fg=222 bg=222 bold=0 blink=0 reverse=0" ] || fail "the daylight swatch"
  ok
}
terminal_checks 80 25 5
terminal_checks 200 50 2

# The colours are those the terminal database gives the type: sixteen for
# a type of sixteen (one of the test's own, made with tic: daylight bright
# yellow), eight for xterm (bright colours in bold over the dark ones:
# daylight a bold yellow full block), none for a vt100 or a type the
# database does not know; COLORTERM=truecolor means 256 for a colour
# terminal; NO_COLOR wins over all.
command -v tic >/dev/null || fail "tic is not installed"
printf 'varnel-test-16color|a terminal of sixteen colours,\n\tcolors#16, pairs#256, use=xterm,\n' >"$work/16color.src"
tic -o "$work/terminfo" "$work/16color.src" || fail "tic failed"
june_col=$((4 + june_21 / 5))
chart_in_pane 80 25 TERMINFO="$work/terminfo" TERM=varnel-test-16color
[ "$(cell_style 4 "$june_col")" = "fg=11 bg=11 bold=0 blink=0 reverse=0" ] || fail "16 colours: $(cell_style 4 "$june_col")"
ok
chart_in_pane 80 25 TERM=xterm
expect_cells 4 "$june_col" "█" "fg=3 bg=3 bold=1 blink=0 reverse=0"
expect_cells 3 $((4 + 184 / 5)) "▼" "fg=1 bg=default bold=1 blink=0 reverse=0"
capture_styled | grep -q $'\x1b\\[[0-9;]*\\(9[0-7]\\|10[0-7]\\|38;5\\)' && fail "eight colours: a bright or 256-colour code"
ok
chart_in_pane 80 25 TERM=xterm COLORTERM=truecolor
[ "$(cell_style 4 "$june_col")" = "fg=222 bg=222 bold=0 blink=0 reverse=0" ] || fail "COLORTERM=truecolor: $(cell_style 4 "$june_col")"
ok
for type in vt100 no-such-terminal-type; do
  chart_in_pane 80 25 TERM=$type COLORTERM=truecolor
  expect_text 1 4 "Nights of 2027 at 65°00'N"
  pane_is_plain || fail "TERM=$type: colour codes"
  ok
done
chart_in_pane 80 25 NO_COLOR=1
[ "$(cell_style 4 "$june_col")" = "fg=default bg=default bold=0 blink=0 reverse=0" ] || fail "NO_COLOR: $(cell_style 4 "$june_col")"
ok
pane_is_plain || fail "NO_COLOR: colour codes"
ok
expect_text 3 $((4 + 184 / 5)) "▼"
# Dark December nights in shades: darkness a full block.
pane_has "█" || fail "NO_COLOR: no darkness shade"
ok

# A locale that is not UTF-8 gets the look-alikes of the screens, in colour
# as in shades; no byte outside ASCII is written.
for colour in "" NO_COLOR=1; do
  chart_in_pane 80 25 LC_ALL=C $colour
  od -An -tx1 "$work/pane.err" | grep -q . && fail "LC_ALL=C $colour: [$(cat "$work/pane.err")]"
  expect_text 1 4 "Nights of 2027 at 65o00'N 25o30'E, zone Europe/Helsinki, twilight 18o"
  expect_text 3 $((4 + 184 / 5)) "v"
  pane_has "v today  * clock change" || fail "LC_ALL=C $colour: the legend's marks"
  ok
  capture | LC_ALL=C grep -q $'[\x80-\xff]' && fail "LC_ALL=C $colour: a character outside ASCII"
  ok
done
expect_text 4 "$june_col" " "
pane_has "#" || fail "LC_ALL=C: no look-alike of the shades"
ok

# A terminal narrower than the chart: one line on standard error, status
# 74, no chart.
want_status=74 chart_in_pane 60 25
[ "$(wc -l <"$work/pane.err")" = 1 ] || fail "narrow terminal: [$(cat "$work/pane.err")]"
grep -qF "the chart needs a terminal of at least 80 columns (this one has 60)" "$work/pane.err" ||
  fail "narrow terminal: [$(cat "$work/pane.err")]"
ok
pane_lacks "Nights of" || fail "a chart drawn on a narrow terminal"
ok

# ------------------------------------------------- F7 in the screen program

# The date-entry screen of July 4, 2027 at 40.7 N, 74 W (Eastern time).
progdir=$(new_progdir f7 "40.7,-74,-5,1,3")
new_server
rm -f "$work/status"
tmx new-session -d -x 80 -y 25 -s t \
  "cd '$progdir' && env LC_ALL=C.UTF-8 TZ=UTC LD_PRELOAD=$faketime_lib FAKETIME='@2027-07-04 12:00:00' ./varnel /L; echo \$? >'$work/status'; sleep 60"
wait_for_date_entry
# The key line keeps its classic keys; F7 is on the frame's lower edge.
expect_text 22 11 "F1 - Help  F2 - Defaults  F3 - Definitions  F4-F5 - Printout"
expect_text 23 11 " F6 - Exit  F8 - Multiple(Pause)  F9 - Multiple  F10 - Enter"
expect_text 24 54 " F7 - Year chart "
before=$(settled_capture)
cursor_before=$(tmx display -p -t t '#{cursor_flag} #{cursor_x} #{cursor_y}')

tmx send-keys -t t F7
wait_for_text "Nights of 2027 at 40°42'N 74°00'W, zone Eastern, twilight 18°"
expect_text 1 1 "╔═════"
wait_for_format '#{cursor_flag}' 0 5
expect_text 25 27 " Press any key to return "
expect_text 23 7 " daylight  "
# Today's mark: July 4 is date 184, five dates a column, inside the frame.
expect_cells 4 $((2 + 3 + 184 / 5)) "▼" "fg=9 bg=0 bold=0 blink=0 reverse=0"
# Noon of June 21 is daylight (brown, the PC's dark yellow), midnight is not.
[ "$(cell_style 5 $((2 + 3 + june_21 / 5)))" = "fg=3 bg=3 bold=0 blink=0 reverse=0" ] ||
  fail "noon of June 21 on the F7 chart: $(cell_style 5 $((2 + 3 + june_21 / 5)))"
ok
case "$(cell_style 14 $((2 + 3 + june_21 / 5)))" in
  *"fg=3 "*"bg=3 "*) fail "midnight of June 21 on the F7 chart shows daylight" ;;
esac
ok

tmx send-keys -t t x
expect_screen "$before" "the date-entry screen after F7 and a key"
[ "$(tmx display -p -t t '#{cursor_flag} #{cursor_x} #{cursor_y}')" = "$cursor_before" ] ||
  fail "the cursor after F7: $(tmx display -p -t t '#{cursor_flag} #{cursor_x} #{cursor_y}'), before: $cursor_before"
ok

# The help of the date-entry screen names F7 (its third page).
tmx send-keys -t t F1
wait_for_text "HELP FOR THE INPUT SCREEN - 1"
tmx send-keys -t t x
wait_for_text "HELP FOR THE INPUT SCREEN - 2"
tmx send-keys -t t x
wait_for_text "F7 shows the year of the date entered"
tmx send-keys -t t x
wait_for_date_entry
tmx send-keys -t t Escape
poll 15 "the program to end" test -s "$work/status"
[ "$(cat "$work/status")" = 0 ] || fail "the screen program ended with $(cat "$work/status")"
ok

e2e_finish
