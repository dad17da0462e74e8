# Shared helpers of the end-to-end tests that drive the real program in a
# private tmux server: a shell in an 80 x 25 pane, program directories with
# their own varnel.cfg, "today" fixed with libfaketime, polling with timeouts
# (nothing waits a fixed time and hopes), and checks of cells, colours, the
# cursor, the bell and the terminal given back at the end.
#
# A script sources this file and calls `e2e_begin "$@"` with its own
# arguments (<varnel-binary> <build-dir>).

unset TMUX  # a private server even when run from inside tmux
source "$(dirname "${BASH_SOURCE[0]}")/fake_today.sh"

e2e_begin() {
  varnel=${1:?usage: <script> <varnel-binary> <build-dir>}
  build=${2:?usage: <script> <varnel-binary> <build-dir>}
  cells="$build/tests/pane_cells"
  for program in "$varnel" "$cells"; do
    [ -x "$program" ] || { echo "FAIL: $program is not built" >&2; exit 1; }
  done
  for tool in tmux cmp od; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
  done
  find_libfaketime || { echo "FAIL: no usable libfaketime" >&2; exit 1; }

  work=$(mktemp -d)
  socket="$work/tmux-0.sock"
  cat >"$work/tmux.conf" <<'EOF'
set -g status off
set -g default-terminal tmux-256color
set -g history-limit 100
EOF
  trap e2e_cleanup EXIT
  checks=0
  runs=0
  # "Today" for every run unless a test says otherwise; the program reads
  # the local date, so the zone is fixed too.
  today='2000-01-01 12:00:00'
  # Where printouts go (empty: VARNEL_PRINTER unset).
  printer=''
  # A sanitizer build is preloaded after libfaketime; its reports go to
  # files that e2e_finish (and every program end) looks for.
  export ASAN_OPTIONS="verify_asan_link_order=0:log_path=$work/sanitizer-asan"
  export UBSAN_OPTIONS="print_stacktrace=1:log_path=$work/sanitizer-ubsan"
}

tmx() { tmux -S "$socket" -f "$work/tmux.conf" "$@"; }

e2e_cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  tmx capture-pane -p -t t >&2 2>/dev/null || true
  sanitizer_reports >&2
  exit 1
}
ok() { checks=$((checks + 1)); }

sanitizer_reports() {
  local report
  for report in "$work"/sanitizer-*; do
    [ -e "$report" ] || continue
    echo "--- $report ---"
    cat "$report"
  done
}
check_no_sanitizer_reports() {
  local report
  for report in "$work"/sanitizer-*; do
    [ -e "$report" ] && fail "a sanitizer report was written"
  done
  ok
}

e2e_finish() {
  check_no_sanitizer_reports
  local name
  name=$(basename "$0" .sh)
  echo "$name: $checks checks passed"
}

# ---------------------------------------------------------------- polling

# poll TIMEOUT DESCRIPTION COMMAND...: runs COMMAND until it succeeds.
poll() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for: $what"
    sleep 0.05
  done
  ok
}

capture() { tmx capture-pane -p -N -t t; }
capture_styled() { tmx capture-pane -p -e -N -t t; }
# The plain text of one screen row (1-based), trailing blanks kept.
row_text() { capture | sed -n "${1}p"; }

pane_has() { capture | grep -qF -- "$1"; }
pane_lacks() { ! pane_has "$1"; }
wait_for_text() { poll "${2:-15}" "the pane to show: $1" pane_has "$1"; }
wait_for_no_text() { poll "${2:-15}" "the pane to stop showing: $1" pane_lacks "$1"; }

format_is() { [ "$(tmx display -p -t t "$1")" = "$2" ]; }
wait_for_format() { poll "${3:-15}" "$1 to be $2 (it is $(tmx display -p -t t "$1"))" format_is "$1" "$2"; }

# char_count TEXT: how many characters the UTF-8 TEXT has, in any locale
# (bash's ${#...} counts bytes in the C locale): its bytes but the
# continuation bytes 80h-BFh.
char_count() { printf '%s' "$1" | LC_ALL=C tr -d '\200-\277' | wc -c; }

# cells_are ROW COL TEXT: the characters from (ROW, COL) read TEXT.
cells_are() {
  local got
  got=$(capture_styled | "$cells" "$1" "$2" "$(char_count "$3")" 2>/dev/null | sed -n 1p)
  [ "$got" = "$3" ]
}
wait_for_cells() { poll "${4:-15}" "\"$3\" at row $1, column $2" cells_are "$1" "$2" "$3"; }

# expect_cells ROW COL TEXT STYLE: the cells hold TEXT, all in STYLE.
expect_cells() {
  local got want count
  count=$(char_count "$3")
  got=$(capture_styled | "$cells" "$1" "$2" "$count") || fail "no cells at $1,$2"
  want=$(printf '%s\n%s\nuniform' "$3" "$4")
  [ "$got" = "$want" ] || fail "cells $1,$2 (+$count): got [$got], expected [$want]"
  ok
}
# expect_text ROW COL TEXT: the characters alone, whatever their colours.
expect_text() {
  cells_are "$1" "$2" "$3" || fail "row $1 from column $2: expected \"$3\", row is [$(row_text "$1")]"
  ok
}
# expect_not_text ROW COL TEXT
expect_not_text() {
  cells_are "$1" "$2" "$3" && fail "row $1 from column $2 still shows \"$3\""
  ok
}
# The style line of pane_cells for a terminal colour pair.
style() { echo "fg=$1 bg=$2 bold=0 blink=${3:-0} reverse=0"; }
value_style=$(style 11 0)  # yellow on black: the values
label_style=$(style 7 0)   # light grey on black: labels and plain text

# expect_cursor ROW COL: the visible cursor stands on that cell (1-based).
expect_cursor() {
  wait_for_format '#{cursor_flag} #{cursor_x} #{cursor_y}' "1 $(($2 - 1)) $(($1 - 1))" 5
}

# A capture taken once the screen has stopped changing (two in a row agree).
settled_capture() {
  local previous current deadline=$((SECONDS + 15))
  previous=$(capture_styled)
  while :; do
    sleep 0.1
    current=$(capture_styled)
    [ "$current" = "$previous" ] && break
    ((SECONDS < deadline)) || fail "the screen never settled"
    previous=$current
  done
  printf '%s\n' "$current"
}

screen_is() { [ "$(capture_styled)" = "$1" ]; }
without_styles() { sed 's/\x1b\[[0-9;]*m//g'; }
# The characters of the pane against those of a snapshot, both through the
# sed script $2 (for rows left out of the comparison, e.g. "23d").
screen_text_is() {
  [ "$(capture | without_styles | sed -e "${2:-}")" = "$(printf '%s\n' "$1" | without_styles | sed -e "${2:-}")" ]
}
# expect_screen SNAPSHOT WHAT: the whole pane, characters and colours, is
# SNAPSHOT again (polled, as the program may still be drawing).
expect_screen() {
  local deadline=$((SECONDS + ${3:-10}))
  until screen_is "$1"; do
    if ((SECONDS >= deadline)); then
      echo "--- expected ---" >&2
      printf '%s\n' "$1" | without_styles >&2
      echo "--- differences (expected <, got >) ---" >&2
      diff <(printf '%s\n' "$1") <(capture_styled) | cat -v >&2 || true
      fail "$2"
    fi
    sleep 0.05
  done
  ok
}

# expect_screen_text SNAPSHOT WHAT [SED-SCRIPT]: the characters of the
# whole pane are those of SNAPSHOT again, whatever the colours (for screens
# drawn anew, where a blank cell may come back in another colour); the sed
# script, applied to both, can leave rows out.
expect_screen_text() {
  local deadline=$((SECONDS + 10))
  until screen_text_is "$1" "${3:-}"; do
    if ((SECONDS >= deadline)); then
      echo "--- differences (expected <, got >) ---" >&2
      diff <(printf '%s\n' "$1" | without_styles | sed -e "${3:-}") <(capture | sed -e "${3:-}") >&2 || true
      fail "$2"
    fi
    sleep 0.05
  done
  ok
}

# ------------------------------------------------------------------- bell

# Forgets a bell already seen: the flag clears when the window is visited.
clear_bell() {
  tmx new-window -d -t t
  tmx select-window -t t:1
  tmx select-window -t t:0
  tmx kill-window -t t:1
  wait_for_format '#{window_bell_flag}' 0
}
wait_for_bell() { wait_for_format '#{window_bell_flag}' 1 "${1:-10}"; }

# ------------------------------------------------------ shell and program

# start_shell [COLUMNS ROWS]: a shell in the pane, at 80 x 25 by default.
start_shell() {
  # A new server each time: a server that is still going away must not take
  # the new session with it.
  tmx kill-server 2>/dev/null || true
  shells=$((${shells:-0} + 1))
  socket="$work/tmux-$shells.sock"
  tmx new-session -d -x "${1:-80}" -y "${2:-25}" -s t \
    "env -u ESCDELAY LC_ALL=C.UTF-8 TZ=UTC PS1='varnel-test\$ ' bash --norc --noprofile"
  wait_for_text 'varnel-test$'
}

# new_progdir NAME [CONFIG-LINE]: a program directory holding a copy of the
# program and, when given, its varnel.cfg (the line gets its CR LF).
new_progdir() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$varnel" "$dir/varnel"
  [ $# -lt 2 ] || printf '%s\r\n' "$2" >"$dir/varnel.cfg"
  echo "$dir"
}

# expect_file FILE BYTES: FILE holds exactly BYTES (printf format).
expect_file() {
  local want="$work/expected.bytes"
  printf "$2" >"$want"
  [ -f "$1" ] || fail "$1 is missing"
  cmp -s "$1" "$want" ||
    fail "$1 holds [$(od -An -c "$1" | tr -s ' ')], expected [$(od -An -c "$want" | tr -s ' ')]"
  ok
}

# start_varnel DIR [SWITCHES...]: runs DIR/varnel from the shell with
# "today" and the printer of the moment; the shell prints the exit status
# afterwards, which wait_for_end reads.
start_varnel() {
  local dir=$1
  shift
  runs=$((runs + 1))
  local environment="env -u VARNEL_PRINTER"
  [ -z "$printer" ] || environment="env VARNEL_PRINTER=$(printf '%q' "$printer")"
  environment+=" LD_PRELOAD=$(printf '%q' "$libfaketime") FAKETIME='@$today'"
  tmx send-keys -t t "clear; cd '$dir' && $environment ./varnel $*; echo \"run-$runs-ended-\$?\"" Enter
  wait_for_format '#{alternate_on}' 1
}

# wait_for_end: the program has ended with status 0, the terminal is back
# in its normal modes (line editing and echo on) and the shell runs a typed
# command.
wait_for_end() {
  wait_for_format '#{alternate_on}' 0
  poll 15 "the shell to report the end of run $runs" pane_has "run-$runs-ended-"
  pane_has "run-$runs-ended-0" || fail "run $runs ended with status $(capture | grep -o "run-$runs-ended-[0-9]*")"
  ok
  tmx send-keys -t t "echo \"typed-$runs-\$((6*7)) modes-\$(stty -a | tr ' ;' '\n\n' | grep -cxE 'icanon|echo')\"" Enter
  wait_for_text "typed-$runs-42 modes-2"
  check_no_sanitizer_reports
}

# --------------------------------------------------------- screen checks

# The date-entry screen is up and waiting for its fields.
wait_for_date_entry() {
  wait_for_text 'Enter date:'
  wait_for_text 'F6 - Exit'
}

# expect_date_fields MONTH DAY YEAR: the first date's fields as shown.
expect_date_fields() {
  expect_cells 11 31 "$1" "$label_style"
  expect_cells 11 41 "$2" "$label_style"
  expect_cells 11 50 "$3" "$label_style"
}

# The results of one date are on the screen when the bottom line is drawn
# and the last field of the Moon block is there.
wait_for_results() {
  wait_for_cells 4 18 "$1"
  wait_for_text 'Colongitude'
}

# keep_install_record: an install from the build folder (make install, CPack)
# rewrites the folder's record of its last install, what `make uninstall`
# removes; this keeps the record found now in $work, and
# restore_install_record (for the test's EXIT trap) puts it back, so a
# developer's own install can still be uninstalled after the tests.
install_records=(install_manifest.txt install_record.cmake)
keep_install_record() {
  local record
  mkdir "$work/kept-record"
  for record in "${install_records[@]}"; do
    [ ! -e "$build/$record" ] || cp -p "$build/$record" "$work/kept-record/"
  done
}
restore_install_record() {
  local record
  for record in "${install_records[@]}"; do
    if [ -e "$work/kept-record/$record" ]; then
      cp -p "$work/kept-record/$record" "$build/$record"
    else
      rm -f "$build/$record"
    fi
  done
}
