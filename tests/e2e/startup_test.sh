#!/usr/bin/env bash
# The runs that show no screen never load ncurses; the screens open it when
# they start and, when it cannot be loaded, end with one line naming it.
# Each run is made in a private mount namespace (unshare) in which the
# ncurses library the program opens is replaced by an empty file; the
# machine's own library is never touched. Without namespaces the test is
# skipped (exit 77).
#
#   bash tests/e2e/startup_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C
varnel=${1:?usage: startup_test.sh <varnel-binary> <build-dir>}
[ -x "$varnel" ] || { echo "FAIL: $varnel is not built" >&2; exit 1; }
for tool in unshare script mount; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# The library the program opens: the only ncurses name in it.
library=$(grep -aoE 'libncursesw?\.so\.[0-9]+' "$varnel" | head -1)
[ -n "$library" ] || { echo "FAIL: no ncurses library name in $varnel" >&2; exit 1; }
path=$(ldconfig -p | awk -v name="$library" '$1 == name { print $NF; exit }')
[ -n "$path" ] || { echo "FAIL: $library is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$varnel" "$work/varnel"
printf '33.82,-84.35,-5,1,9\r\n' >"$work/varnel.cfg"
checks=0
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# without_curses COMMAND...: runs the command where the library cannot load.
without_curses() {
  unshare --map-root-user --mount --propagation private \
    sh -c 'mount --bind /dev/null "$1" && shift && exec "$@"' sh "$path" "$@"
}
without_curses true 2>"$work/unshare.err" ||
  { echo "SKIP: no private mount namespace here: $(cat "$work/unshare.err")"; exit 77; }
# The namespace really hides it: loading it there fails.
if without_curses python3 -c "import ctypes; ctypes.CDLL('$library')" 2>/dev/null; then
  fail "$library still loads in the namespace"
fi
checks=$((checks + 1))

# The runs without a screen work as they do anywhere.
cd "$work"
for args in "N" "--version" "--date 2000-01-01 --lat 40.71 --lon -74.01 --tz -05:00 --format json" \
  "--from 2000-01-01 --to 2000-01-03 --lat 40.71 --lon -74.01 --tz America/New_York --format ics"; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  expected=$(./varnel $args 2>&1) || fail "varnel $args failed with the library"
  # shellcheck disable=SC2086
  got=$(without_curses ./varnel $args 2>&1) || fail "varnel $args failed without the library: $got"
  # iCalendar's DTSTAMP is the moment of the run.
  [ "$(grep -v '^DTSTAMP:' <<<"$got")" = "$(grep -v '^DTSTAMP:' <<<"$expected")" ] ||
    fail "varnel $args wrote otherwise without the library: $got"
  checks=$((checks + 1))
done

# The screens, on a terminal (script gives them one), end at once with one
# line that names the library, and status 1.
status=0
TERM=xterm without_curses script -qec "./varnel" /dev/null </dev/null >"$work/screen.out" 2>&1 ||
  status=$?
grep -q "VARNEL cannot use this terminal: cannot load $library" "$work/screen.out" ||
  fail "the screens did not say the library is missing: $(cat -v "$work/screen.out")"
[ "$status" -eq 1 ] || fail "the screens without the library ended with status $status, not 1"
checks=$((checks + 1))
if grep -q $'\e\[' "$work/screen.out"; then
  fail "the screens wrote terminal codes before giving up: $(cat -v "$work/screen.out")"
fi
checks=$((checks + 1))
echo "startup_test: $checks checks passed"
