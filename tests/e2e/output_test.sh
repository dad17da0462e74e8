#!/usr/bin/env bash
# --output end to end, in the test's own folder: standard output named as a
# path (/dev/stdout-like links, /proc/self/fd/1, "-") written through and
# never replaced, a FIFO and a device written directly, symbolic links kept
# with the file they end at replaced, hard links kept, the owner and mode
# kept, what a killed run leaves swept by the next one, names up to the
# folder's limit, the configuration file refused as an output, and a reader
# that goes away.
#
#   bash tests/e2e/output_test.sh <varnel-binary> <build-dir>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"
e2e_begin "$@"
export LC_ALL=C TZ=UTC XDG_CONFIG_HOME="$work/xdg"
unset VARNEL_PRINTER VARNEL_THREADS
python=/usr/bin/python3
[ -x "$python" ] || python=python3

prog=$(new_progdir prog '51.48,0,0,1,8')
v="$prog/varnel"
site=(--lat 51.48 --lon 0 --tz +01:00)
day=(--date 2027-03-14 --format json)
long=(--from 1800-01-01 --to 2200-12-31 --format ics)
"$v" "${site[@]}" "${day[@]}" >"$work/day.json"
[ -s "$work/day.json" ] || fail "the export of one day is empty"

# run VAR CMD...: runs CMD with its messages in $work/err, its status in VAR.
run() {
  local -n into=$1
  shift
  set +e
  "$@" 2>"$work/err"
  into=$?
  set -e
}
same() { cmp -s "$1" "$2" || fail "$3: $1 differs from $2"; ok; }
no_leftovers() {
  local found
  found=$(find "$1" -maxdepth 1 -name ".$2.*")
  [ -z "$found" ] || fail "temporary files left beside $1/$2: $found"
  ok
}

# ---------------------------------------------------- standard output by name

# Links of the test's own, standing where /dev/stdout and /dev/fd are.
mkdir "$work/dev"
ln -s /proc/self/fd/1 "$work/dev/stdout"
ln -s /proc/self/fd "$work/dev/fd"
for name in "$work/dev/stdout" "$work/dev/fd/1" /proc/self/fd/1 /dev/fd/1 -; do
  printf 'before\n' >"$work/stdout.file"
  run status "$v" "${site[@]}" "${day[@]}" --output "$name" >>"$work/stdout.file"
  [ "$status" = 0 ] || fail "--output $name into a file: status $status, $(cat "$work/err")"
  { printf 'before\n'; cat "$work/day.json"; } >"$work/expected"
  same "$work/stdout.file" "$work/expected" "--output $name, standard output appended to a file"
  set +e +o pipefail
  "$v" "${site[@]}" "${day[@]}" --output "$name" 2>"$work/err" | cat >"$work/stdout.pipe"
  status=${PIPESTATUS[0]}
  set -e -o pipefail
  [ "$status" = 0 ] || fail "--output $name into a pipe: status $status, $(cat "$work/err")"
  same "$work/stdout.pipe" "$work/day.json" "--output $name into a pipe"
done
# Standard error's file likewise, through its /proc link.
ln -s /proc/self/fd/2 "$work/dev/stderr"
"$v" "${site[@]}" "${day[@]}" --output "$work/dev/stderr" 2>"$work/stderr.file"
same "$work/stderr.file" "$work/day.json" "--output to standard error's link"
[ -L "$work/dev/stdout" ] && [ "$(readlink "$work/dev/stdout")" = /proc/self/fd/1 ] &&
  [ -L "$work/dev/stderr" ] || fail "a link standing for /dev/stdout or /dev/stderr was replaced"
[ "$(ls -A "$work/dev")" = "$(printf 'fd\nstderr\nstdout')" ] || fail "files were made beside the links"
ok

# The real name /dev/stdout, in a private mount namespace whose /dev is a
# fresh tmpfs: whatever the program does there, the machine's /dev is not
# touched.
namespace=(unshare --mount --propagation private)
[ "$(id -u)" = 0 ] || namespace+=(--map-root-user)
if "${namespace[@]}" true 2>/dev/null; then
  "${namespace[@]}" bash -c '
    set -e
    mount -t tmpfs none /dev
    ln -s /proc/self/fd /dev/fd
    ln -s /proc/self/fd/1 /dev/stdout
    "$1" --lat 51.48 --lon 0 --tz +01:00 --date 2027-03-14 --format json --output /dev/stdout >"$2/ns.out"
    [ -L /dev/stdout ] && [ "$(ls -A /dev)" = "$(printf "fd\nstdout")" ] || { ls -la /dev; exit 1; }
  ' namespace "$v" "$work" || fail "--output /dev/stdout replaced /dev/stdout"
  same "$work/ns.out" "$work/day.json" "--output /dev/stdout in a private namespace"
else
  echo "note: no private mount namespace here; /dev/stdout itself not tried" >&2
fi

# --------------------------------------------------- FIFOs and devices as they are

mkfifo "$work/fifo"
cat "$work/fifo" >"$work/from-fifo" &
reader=$!
run status "$v" "${site[@]}" "${day[@]}" --output "$work/fifo"
wait "$reader"
[ "$status" = 0 ] && [ -p "$work/fifo" ] || fail "a FIFO as --output: status $status, $(cat "$work/err")"
same "$work/from-fifo" "$work/day.json" "through a FIFO"
no_leftovers "$work" fifo
run status "$v" "${site[@]}" "${day[@]}" --output /dev/null
[ "$status" = 0 ] && [ -c /dev/null ] || fail "--output /dev/null: status $status"
ok

# ------------------------------------------------------------- symbolic links

mkdir -p "$work/links/made"
printf 'old\n' >"$work/links/real.json"
chmod 640 "$work/links/real.json"
ln -s real.json "$work/links/link.json"
ln -s "$work/links/link.json" "$work/links/chain.json"
run status "$v" "${site[@]}" "${day[@]}" --output "$work/links/chain.json"
[ "$status" = 0 ] || fail "--output through two links: status $status, $(cat "$work/err")"
[ -L "$work/links/link.json" ] && [ -L "$work/links/chain.json" ] || fail "a link was replaced"
same "$work/links/real.json" "$work/day.json" "--output through two links"
[ "$(stat -c %a "$work/links/real.json")" = 640 ] || fail "the file at the links' end lost its mode"
ok
ln -s made/new.json "$work/links/dangling.json"
run status "$v" "${site[@]}" "${day[@]}" --output "$work/links/dangling.json"
[ "$status" = 0 ] && [ -L "$work/links/dangling.json" ] ||
  fail "--output through a link to a new file: status $status, $(cat "$work/err")"
same "$work/links/made/new.json" "$work/day.json" "a link to a new file"
ln -s loop.json "$work/links/loop.json"
run status "$v" "${site[@]}" "${day[@]}" --output "$work/links/loop.json"
[ "$status" = 74 ] && grep -qF "Too many levels of symbolic links" "$work/err" &&
  [ -L "$work/links/loop.json" ] || fail "a loop of links: status $status, $(cat "$work/err")"
ok
[ "$(ls -A "$work/links")" = "$(printf 'chain.json\ndangling.json\nlink.json\nloop.json\nmade\nreal.json')" ] ||
  fail "files left among the links: $(ls -A "$work/links")"
ok

# ----------------------------------------------------------------- hard links

mkdir "$work/hard"
printf 'old\n' >"$work/hard/one.json"
ln "$work/hard/one.json" "$work/hard/two.json"
run status "$v" "${site[@]}" "${day[@]}" --output "$work/hard/one.json"
[ "$status" = 0 ] && [ "$(stat -c %h "$work/hard/one.json")" = 2 ] ||
  fail "--output over a hard link: status $status, links $(stat -c %h "$work/hard/one.json")"
same "$work/hard/two.json" "$work/day.json" "the other name of a hard-linked output"
# Larger than what is gathered in memory: the same, through a temporary file.
"$v" "${site[@]}" --from 2027-01-01 --to 2029-12-31 --format json >"$work/years.json"
run status "$v" "${site[@]}" --from 2027-01-01 --to 2029-12-31 --format json --output "$work/hard/two.json"
[ "$status" = 0 ] || fail "a large --output over a hard link: status $status, $(cat "$work/err")"
same "$work/hard/one.json" "$work/years.json" "a large hard-linked output"
no_leftovers "$work/hard" one.json
no_leftovers "$work/hard" two.json
# Stopped by a signal before it is done, both names keep the old text.
printf 'old\n' >"$work/hard/one.json"
VARNEL_THREADS=1 "$v" "${site[@]}" "${long[@]}" --output "$work/hard/one.json" 2>"$work/err" &
pid=$!
poll 60 "the temporary file of a long hard-linked export" \
  eval '[ -n "$(find "$work/hard" -maxdepth 1 -name ".one.json.new-*")" ]'
kill -TERM "$pid"
run status wait "$pid"
[ "$status" = 143 ] || fail "a stopped hard-linked export: status $status"
[ "$(cat "$work/hard/two.json")" = old ] || fail "a stopped export changed a hard-linked file"
no_leftovers "$work/hard" one.json

# ------------------------------------------------------------ owner and mode

if [ "$(id -u)" = 0 ]; then
  printf 'old\n' >"$work/owned.json"
  chown 65534:65534 "$work/owned.json"
  chmod 604 "$work/owned.json"
  run status "$v" "${site[@]}" "${day[@]}" --output "$work/owned.json"
  [ "$status" = 0 ] || fail "--output over another user's file: status $status"
  [ "$(stat -c '%u:%g %a' "$work/owned.json")" = "65534:65534 604" ] ||
    fail "the replaced file is $(stat -c '%u:%g %a' "$work/owned.json"), expected 65534:65534 604"
  same "$work/owned.json" "$work/day.json" "another user's file"
fi

# --------------------------------------- what a killed run leaves; long names

VARNEL_THREADS=1 "$v" "${site[@]}" "${long[@]}" --output "$work/kill.ics" 2>"$work/err" &
pid=$!
poll 60 "the temporary file of a long export" \
  eval '[ -n "$(find "$work" -maxdepth 1 -name ".kill.ics.*")" ]'
kill -KILL "$pid"
run status wait "$pid"
[ "$status" = 137 ] || fail "SIGKILL: status $status"
[ -n "$(find "$work" -maxdepth 1 -name ".kill.ics.*")" ] || fail "SIGKILL left no temporary file to sweep"
ok
run status "$v" "${site[@]}" "${day[@]}" --output "$work/kill.ics"
[ "$status" = 0 ] || fail "the export after a killed one: status $status, $(cat "$work/err")"
same "$work/kill.ics" "$work/day.json" "the export after a killed one"
no_leftovers "$work" kill.ics

mkdir "$work/names"
for length in 235 236 237 248 250 255; do
  name=$(printf "%${length}s" '' | tr ' ' n)
  run status "$v" "${site[@]}" "${day[@]}" --output "$work/names/$name"
  [ "$status" = 0 ] || fail "an output named by $length bytes: status $status, $(cat "$work/err")"
  same "$work/names/$name" "$work/day.json" "an output named by $length bytes"
done
# A killed run's file for the longest name is found as well.
VARNEL_THREADS=1 "$v" "${site[@]}" "${long[@]}" --output "$work/names/$name" 2>"$work/err" &
pid=$!
poll 60 "the temporary file of a long export with a long name" \
  eval '[ "$(ls -A "$work/names" | wc -l)" = 7 ]'
kill -KILL "$pid"
run status wait "$pid"
run status "$v" "${site[@]}" "${day[@]}" --output "$work/names/$name"
[ "$status" = 0 ] && [ "$(ls -A "$work/names" | wc -l)" = 6 ] ||
  fail "the leftover of a long name was not swept: status $status, $(ls -A "$work/names")"
ok

# ------------------------------------------------- the configuration file

mkdir -p "$work/sites"
cfg="$prog/varnel.cfg"
cp "$cfg" "$work/cfg.before"
ln -s "$cfg" "$work/to-cfg"
ln "$cfg" "$work/cfg-hard"
for target in "$cfg" varnel.cfg "$work/to-cfg" "$work/cfg-hard"; do
  for what in "${day[*]}" "--chart --date 2027-01-01 --format svg"; do
    # shellcheck disable=SC2086
    run status bash -c 'cd "$1" && shift && exec "$@"' run "$prog" "$v" $what --output "$target"
    [ "$status" = 64 ] && [ "$(wc -l <"$work/err")" = 1 ] &&
      grep -qF "is the configuration file" "$work/err" ||
      fail "--output $target ($what): status $status, $(cat "$work/err")"
    same "$cfg" "$work/cfg.before" "--output $target"
  done
done
# Through the configuration file's own link.
mv "$cfg" "$work/sites/home.cfg"
ln -s "$work/sites/home.cfg" "$cfg"
run status "$v" "${day[@]}" --output "$work/sites/home.cfg"
[ "$status" = 64 ] || fail "--output at the end of the configuration's link: status $status"
same "$work/sites/home.cfg" "$work/cfg.before" "--output at the end of the configuration's link"

# ------------------------------------------------- a reader that goes away

# A pipe whose reader is gone before the first write, from a parent that
# leaves SIGPIPE as it is, and from one that ignores it: no message either
# way, and the status a death by SIGPIPE shows (141).
"$python" - "$v" "${site[@]}" <<'PY' || fail "a closed pipe"
import os, signal, subprocess, sys
program, site = sys.argv[1], sys.argv[2:]
for args in (["--date", "2027-03-14", "--format", "json"], ["--poll"]):
    for ignored in (False, True):
        read_end, write_end = os.pipe()
        os.close(read_end)
        preexec = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignored else None
        done = subprocess.run([program, *args, *site], stdout=write_end, stderr=subprocess.PIPE,
                              preexec_fn=preexec)
        os.close(write_end)
        want = 141 if ignored else -signal.SIGPIPE
        assert done.returncode == want and done.stderr == b"", (args, ignored, done)
PY
ok

e2e_finish
