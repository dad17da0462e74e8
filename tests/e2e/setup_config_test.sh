#!/usr/bin/env bash
# The configuration file and the setup screen end to end: switch C never
# loses the old file (Esc, a kill, a save), reopening the setup keeps the
# daylight answer, International offsets up to +14, files that are links,
# FIFOs or hold control bytes, the run count's rewrite when it cannot be
# written (read-only folder, full disk), a read-only program folder whose
# file is read where it is, and kills during saves.
#
#   bash tests/e2e/setup_config_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
export XDG_CONFIG_HOME="$work/xdg"
chmod 755 "$work"  # an unprivileged user runs programs from here too

start_shell

atlanta='33.82,-84.35,-5,1,8'

# run_plain DIR ARGS...: a run that may end before any screen (a refusal);
# waits for its end and leaves the status in $status.
run_plain() {
  local dir=$1
  shift
  runs=$((runs + 1))
  tmx send-keys -t t "clear; cd '$dir' && ./varnel $*; echo \"run-$runs-ended-\$?\"" Enter
  poll 15 "the end of run $runs" pane_has "run-$runs-ended-"
  status=$(capture | grep -o "run-$runs-ended-[0-9]*" | head -n 1)
  status=${status##*-}
}

# The pane's text with wrapped lines joined, so a long message is one line.
joined_has() { tmx capture-pane -p -J -t t | grep -qF -- "$1"; }
wait_for_message() { poll 15 "the pane to show: $1" joined_has "$1"; }

# The process id of the program under the pane's shell (through any
# wrappers that start it).
program_pid() {
  local pid child
  pid=$(tmx display -p -t t '#{pane_pid}')
  while [ "$(ps -o comm= -p "$pid")" != varnel ]; do
    child=$(ps -o pid= --ppid "$pid" | tr -d ' ' | head -n 1)
    [ -n "$child" ] || fail "no program under the shell"
    pid=$child
  done
  echo "$pid"
}

# as_user COMMAND...: COMMAND as a user whom file permissions bind (nobody
# when the tests run as root).
if [ "$(id -u)" -eq 0 ]; then
  user_prefix="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
  user_prefix=""
fi

# ------------------------------------------------------------------------
# Switch C: the setup of a first run, and the old file untouched until a
# new one is saved, whichever way the setup is left.

dir=$(new_progdir again "$atlanta")
start_varnel "$dir" /C /L
wait_for_text 'International'
expect_cells 9 34 'Eastern      ' "$(style 12 7)"
tmx send-keys -t t Escape
wait_for_end
expect_file "$dir/varnel.cfg" '33.82,-84.35,-5,1,8\r\n'

# Esc on the form, after a zone was chosen and a field typed into.
start_varnel "$dir" -c -l
wait_for_text 'International'
tmx send-keys -t t p
wait_for_cells 16 42 '+33:49'
tmx send-keys -t t '+40'
tmx send-keys -t t Escape
wait_for_end
expect_file "$dir/varnel.cfg" '33.82,-84.35,-5,1,8\r\n'

# Ctrl-C and a kill in the setup.
for way in C-c kill; do
  start_varnel "$dir" /C /L
  wait_for_text 'International'
  if [ "$way" = C-c ]; then
    tmx send-keys -t t C-c
  else
    kill -TERM "$(program_pid)"
  fi
  wait_for_format '#{alternate_on}' 0
  # The shell drops the rest of the line after a Ctrl-C: only its prompt.
  if [ "$way" = C-c ]; then wait_for_text 'varnel-test$'; else poll 15 "the end of run $runs" pane_has "run-$runs-ended-"; fi
  expect_file "$dir/varnel.cfg" '33.82,-84.35,-5,1,8\r\n'
done

# Saved: the new site replaces the old one.
start_varnel "$dir" /C /L
wait_for_text 'International'
tmx send-keys -t t p
wait_for_cells 16 42 '+33:49'
tmx send-keys -t t F10
wait_for_date_entry
tmx send-keys -t t Escape
wait_for_end
expect_file "$dir/varnel.cfg" '33.82,-84.35,-8,1,1\r\n'

# ------------------------------------------------------------------------
# Reopened with F2, the daylight field shows what was stored: an Arizona
# site (Mountain, no daylight time) corrected for its latitude keeps "N".

dir=$(new_progdir arizona '33.45,-112.07,-7,0,8')
start_varnel "$dir" /L
wait_for_date_entry
tmx send-keys -t t F2
wait_for_text 'International'
expect_cells 11 34 'Mountain     ' "$(style 12 7)"
tmx send-keys -t t Enter
wait_for_cells 21 42 'N'
tmx send-keys -t t '+3327'
tmx send-keys -t t F10
wait_for_date_entry
tmx send-keys -t t Escape
wait_for_end
expect_file "$dir/varnel.cfg" '33.45,-112.07,-7,0,1\r\n'

# International with daylight time in effect (Sydney) keeps "Y"; the offset
# field takes +13 (Tonga) and +14 (Kiribati's Line Islands).
for offset in 13 14; do
  dir=$(new_progdir "east-$offset" '-33.87,151.22,10,1,8')
  start_varnel "$dir" /L
  wait_for_date_entry
  tmx send-keys -t t F2
  wait_for_text 'International'
  tmx send-keys -t t Enter
  wait_for_cells 18 73 'Y'
  expect_text 21 51 '+10'
  tmx send-keys -t t Enter Enter Enter "+$offset"
  wait_for_cells 21 51 "+$offset"
  tmx send-keys -t t F10
  wait_for_date_entry
  tmx send-keys -t t Escape
  wait_for_end
  printf '%s\r\n' "-33.87,151.22,$offset,1,1" >"$work/expected.cfg"
  cmp -s "$dir/varnel.cfg" "$work/expected.cfg" || fail "the file holds [$(od -An -c "$dir/varnel.cfg")]"
  ok
done

# ------------------------------------------------------------------------
# Links: the run count's rewrite goes through a symbolic link to the file
# it points to (the link stays a link) and into a hard-linked file in place
# (both names share the new count).

dir=$(new_progdir linked)
mkdir -p "$work/sites"
printf '%s\r\n' '33.82,-84.35,-5,1,2' >"$work/sites/atlanta.cfg"
ln -s "$work/sites/atlanta.cfg" "$dir/varnel.cfg"
start_varnel "$dir" /L
wait_for_date_entry
tmx send-keys -t t Escape
wait_for_end
[ -L "$dir/varnel.cfg" ] || fail "the symbolic link was replaced by a plain file"
ok
expect_file "$work/sites/atlanta.cfg" '33.82,-84.35,-5,1,3\r\n'
[ "$(ls -A "$work/sites")" = atlanta.cfg ] || fail "files left beside the target: $(ls -A "$work/sites")"
ok

dir=$(new_progdir hardlinked '33.82,-84.35,-5,1,2')
ln "$dir/varnel.cfg" "$work/sites/shared.cfg"
start_varnel "$dir" /L
wait_for_date_entry
tmx send-keys -t t Escape
wait_for_end
expect_file "$dir/varnel.cfg" '33.82,-84.35,-5,1,3\r\n'
expect_file "$work/sites/shared.cfg" '33.82,-84.35,-5,1,3\r\n'

# ------------------------------------------------------------------------
# Files that are no configuration: a FIFO (nothing ever writes to it) and
# control bytes in a number, in the screen run and with /N. Each is refused
# at once with the damaged-file message; nothing reaches the terminal raw.

dir=$(new_progdir fifo)
mkfifo "$dir/varnel.cfg"
for switches in "" /N; do
  run_plain "$dir" $switches
  [ "$status" = 1 ] || fail "a FIFO configuration ended with status $status"
  wait_for_message "$dir/varnel.cfg is not a plain file."
  [ -p "$dir/varnel.cfg" ] || fail "the FIFO was replaced"
done

dir=$(new_progdir hostile)
printf '33.82,-84\0005,-5,1,\033]2;HACKED\007\r\n' >"$dir/varnel.cfg"
cp "$dir/varnel.cfg" "$work/hostile.before"
title_before=$(tmx display -p -t t '#{pane_title}')
run_plain "$dir"
[ "$status" = 1 ] || fail "a NUL in a number ended with status $status"
wait_for_message '"-84\x005" for the longitude, which is not a number'
printf '33.82,-84.35,-5,1,\033]2;HACKED\007\r\n' >"$dir/varnel.cfg"
run_plain "$dir" /N
wait_for_message '"\x1b]2;HACKED\x07" for the run count, which is not a number'
[ "$(tmx display -p -t t '#{pane_title}')" = "$title_before" ] || fail "the file set the pane's title"
ok
printf '33.82,%s,-5,1,3\r\n' "$(head -c 50000 /dev/zero | tr '\0' x)" >"$dir/varnel.cfg"
run_plain "$dir" /N
wait_for_message '"xxxxxxxxxxxxxxxxxxxxxxxx..." for the longitude'

# ------------------------------------------------------------------------
# What interrupted saves left is removed at the next start, whatever the
# mode; a file of a save still under way (its process runs) stays.

dir=$(new_progdir stale "$atlanta")
sh -c 'exit 0' &
gone=$!
wait "$gone"
: >"$dir/.varnel.cfg.new-$gone-0"
printf '33.8' >"$dir/.varnel.cfg.new-$gone-1"
: >"$dir/.varnel.cfg.new-$$-0"
run_plain "$dir" /N
[ "$status" = 0 ] || fail "/N ended with status $status"
[ ! -e "$dir/.varnel.cfg.new-$gone-0" ] && [ ! -e "$dir/.varnel.cfg.new-$gone-1" ] ||
  fail "stale temporary files stayed: $(ls -A "$dir")"
[ -e "$dir/.varnel.cfg.new-$$-0" ] || fail "the file of a running process was removed"
ok
expect_file "$dir/varnel.cfg" '33.82,-84.35,-5,1,8\r\n'

# Kills during the start-up's rewrite, at delays from 0.3 to 8.3 ms after
# the start (the save falls in there): the file is always the old or the new
# one, whole, and the next start leaves no temporary file behind. The
# program's output must stay the pane (a screen run needs a terminal), so
# the loop reports to a file.
dir=$(new_progdir killed)
report="$work/kills.report"
cat >"$work/kills.sh" <<EOF
cd '$dir'
cut_short=0
for i in \$(seq 1 200); do
  printf '33.82,-84.35,-5,1,0\r\n' >varnel.cfg
  timeout --foreground -s KILL "\$(printf '0.%06d' \$((300 + i * 40)))" ./varnel /L 2>/dev/null
  case "\$(od -An -c varnel.cfg | tr -d ' \n')" in
    '33.82,-84.35,-5,1,0\r\n' | '33.82,-84.35,-5,1,1\r\n') ;;
    *) echo "BROKEN FILE after kill \$i: \$(od -An -c varnel.cfg)" >>'$report' ;;
  esac
  ls -A | grep -q '^\.varnel\.cfg\.new-' && cut_short=\$((cut_short + 1))
  rm -f .varnel.cfg.new-*
done
echo "kills-done cut-short=\$cut_short" >>'$report'
EOF
# The killed programs leave the pane's modes as they were: give them back.
tmx send-keys -t t "clear; TERM=tmux-256color bash '$work/kills.sh'; stty sane; tput rmcup; clear" Enter
poll 120 "the kills to finish" grep -qs 'kills-done' "$report"
wait_for_format '#{alternate_on}' 0
if grep -q 'BROKEN FILE' "$report"; then fail "a kill left a broken configuration file: $(cat "$report")"; fi
ok
echo "kills during saves: $(grep -o 'cut-short=[0-9]*' "$report") of 200 cut a save short" >&2
wait_for_text 'varnel-test$'
printf '33.82,-84.35,-5,1,8\r\n' >"$dir/varnel.cfg"
: >"$dir/.varnel.cfg.new-$gone-0"
run_plain "$dir" /N
[ -z "$(ls -A "$dir" | grep '^\.varnel')" ] || fail "temporary files stayed: $(ls -A "$dir")"
ok

# ------------------------------------------------------------------------
# The run count's rewrite that cannot be written only warns: the program
# runs with the file as it is. A read-only folder with nowhere else to save.

dir=$(new_progdir readonly '33.82,-84.35,-5,1,2')
chmod 644 "$dir/varnel.cfg"
chmod 555 "$dir"
tmx send-keys -t t "clear; cd '$dir' && XDG_CONFIG_HOME=/proc/varnel-nowhere HOME=/proc/nowhere $user_prefix ./varnel /L; echo \"run-$((runs + 1))-ended-\$?\"" Enter
runs=$((runs + 1))
wait_for_format '#{alternate_on}' 1
wait_for_date_entry
tmx send-keys -t t Escape
wait_for_end
wait_for_message "The run count cannot be saved in /proc/varnel-nowhere/varnel/varnel.cfg: "
wait_for_message ". VARNEL goes on with $dir/varnel.cfg as it is."
expect_file "$dir/varnel.cfg" '33.82,-84.35,-5,1,2\r\n'

# A read-only program folder with a per-user folder: the file there is read
# where it is (no first-run setup), and the count goes to the user's folder,
# whose file is read from then on; the program folder's file stays.
userhome="$work/user-config"
mkdir -p "$userhome"
chown 65534:65534 "$userhome" 2>/dev/null || chmod 777 "$userhome"
for expected in 3 4; do
  tmx send-keys -t t "clear; cd '$dir' && XDG_CONFIG_HOME='$userhome' $user_prefix ./varnel /L; echo \"run-$((runs + 1))-ended-\$?\"" Enter
  runs=$((runs + 1))
  wait_for_format '#{alternate_on}' 1
  wait_for_date_entry
  expect_cells 17 44 'Eastern' "$value_style"
  tmx send-keys -t t Escape
  wait_for_end
  ! joined_has 'cannot be saved' || fail "the save to the user's folder failed"
  expect_file "$userhome/varnel/varnel.cfg" "33.82,-84.35,-5,1,$expected\\r\\n"
  expect_file "$dir/varnel.cfg" '33.82,-84.35,-5,1,2\r\n'
done
chmod 755 "$dir"

# A full disk (a small tmpfs, where it can be mounted): the same warning.
disk="$work/disk"
mkdir -p "$disk"
room=$(( ($(stat -c %s "$varnel") / 4096 + 16) * 4096 ))
if mount -t tmpfs -o "size=$room" tmpfs "$disk" 2>/dev/null; then
  trap 'umount "$disk" 2>/dev/null || true; e2e_cleanup' EXIT
  full=$(new_progdir disk/full '33.82,-84.35,-5,1,2')
  dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null || true
  start_varnel "$full" /L
  wait_for_date_entry
  tmx send-keys -t t Escape
  wait_for_end
  wait_for_message 'No space left on device'
  expect_file "$full/varnel.cfg" '33.82,-84.35,-5,1,2\r\n'
  [ -z "$(ls -A "$full" | grep '^\.varnel')" ] || fail "temporary files stayed: $(ls -A "$full")"
  ok
  tmx send-keys -t t "cd /" Enter
  poll 10 "the small disk to be unmounted" umount "$disk"
  trap e2e_cleanup EXIT
else
  skip_case "full disk: no tmpfs can be mounted here"
fi

e2e_finish
