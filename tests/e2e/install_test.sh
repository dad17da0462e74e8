#!/usr/bin/env bash
# Installing: `cmake --install` into a staging root (DESTDIR) and into a
# prefix, the files and where they land, the program stripped, `make
# uninstall` removing exactly what was installed, the manual page (rendered
# by man, no groff or mandoc warnings, the same options as --help), the bash
# and zsh completions (made from the option table, as --help is), and where
# the installed program keeps its site: in $XDG_CONFIG_HOME/varnel/, whether
# its own folder is read-only (/usr/bin) or the user's own (~/.local/bin),
# with every line of the file kept.
#
#   bash tests/e2e/install_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
for tool in cmake make man groff mandoc zcat setpriv zsh strip readelf timeout jq; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
chmod 755 "$work"  # the unprivileged runs below read the staged files
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# Every install below rewrites the build folder's record of its last install:
# the one found here is put back at the end.
keep_install_record
trap 'restore_install_record; e2e_cleanup' EXIT

# ------------------------------------------------------------------------
# The staged install: every file in its GNU directory under DESTDIR, and
# nothing outside it.

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" ||
  fail "cmake --install with DESTDIR failed: $(cat "$work/install.log")"
installed=(
  usr/bin/varnel
  usr/share/man/man1/varnel.1.gz
  usr/share/bash-completion/completions/varnel
  usr/share/zsh/vendor-completions/_varnel
  usr/share/doc/varnel/README.md
  usr/share/doc/varnel/copyright
  usr/share/doc/varnel/changelog.gz
)
for file in "${installed[@]}"; do
  [ -f "$stage/$file" ] || fail "not installed: /$file (install log: $(cat "$work/install.log"))"
  ok
done
[ -x "$stage/usr/bin/varnel" ] || fail "/usr/bin/varnel is not executable"
# The program is installed stripped: the one built, less its symbols and
# debug information.
strip -o "$work/varnel.stripped" "$varnel"
cmp -s "$work/varnel.stripped" "$stage/usr/bin/varnel" ||
  fail "the installed program is not the built one stripped ($(stat -c %s "$stage/usr/bin/varnel") bytes installed, $(stat -c %s "$varnel") built)"
ok
sections=$(readelf --section-headers --wide "$stage/usr/bin/varnel" |
  { grep -oE '\.(debug_[a-z_]+|symtab)' || true; } | sort -u | tr '\n' ' ')
[ -z "$sections" ] || fail "the installed program keeps the sections: $sections"
ok
extra=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${installed[@]}" | sort))
[ -z "$extra" ] || fail "unexpected installed files: $extra"
ok

# --prefix alone puts the same tree under the prefix.
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install --prefix failed"
# (zsh reads a local install's completions from site-functions, a system
# package's from vendor-completions.)
for file in bin/varnel share/man/man1/varnel.1.gz share/doc/varnel/README.md \
  share/bash-completion/completions/varnel share/zsh/site-functions/_varnel; do
  [ -f "$prefix/$file" ] || fail "--prefix: $file is missing"
  ok
done

# ------------------------------------------------------------------------
# `make uninstall` removes the files of the last install and the folders it
# created, and nothing else: the tree is as it was before the install.

# list_tree DIR: every path under DIR, one a line, sorted, with its type.
list_tree() { (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | sort); }
# uninstall [VAR=VALUE...]: `make uninstall` of this build, with its output in $work/uninstall.log.
uninstall() {
  env "$@" make -s -C "$source_dir" uninstall VARNEL_BUILD_DIR="$build" >"$work/uninstall.log" 2>&1
}
# A staged install into an empty root: nothing is left in the root.
stage_u="$work/uninstall-stage"
mkdir "$stage_u"
DESTDIR="$stage_u" cmake --install "$build" --prefix /usr >"$work/install.log" ||
  fail "cmake --install with DESTDIR failed: $(cat "$work/install.log")"
[ -f "$stage_u/usr/bin/varnel" ] || fail "the staged install has no /usr/bin/varnel"
# Under another DESTDIR nothing is removed: the manifest names the files
# without DESTDIR, and the wrong root could be a real system's.
if uninstall DESTDIR="$work/elsewhere"; then
  fail "make uninstall under another DESTDIR succeeded: $(cat "$work/uninstall.log")"
fi
grep -q 'nothing removed' "$work/uninstall.log" || fail "uninstall under another DESTDIR said: $(cat "$work/uninstall.log")"
[ -f "$stage_u/usr/bin/varnel" ] || fail "make uninstall under another DESTDIR removed the program"
ok
# A file the user already removed is skipped; the rest goes.
rm "$stage_u/usr/share/doc/varnel/README.md"
uninstall DESTDIR="$stage_u" || fail "make uninstall DESTDIR=... failed: $(cat "$work/uninstall.log")"
grep -q 'Not there (skipped): .*/usr/share/doc/varnel/README.md' "$work/uninstall.log" ||
  fail "make uninstall did not name the missing README: $(cat "$work/uninstall.log")"
left=$(list_tree "$stage_u")
[ -z "$left" ] || fail "make uninstall left in the staging root: $left"
ok
# An install into a prefix that holds other programs' files and folders
# (an empty one among them): those stay, the rest goes.
prefix_u="$work/uninstall-prefix"
mkdir -p "$prefix_u/bin" "$prefix_u/share/man/man1" "$prefix_u/share/zsh/site-functions"
echo other >"$prefix_u/bin/other-program"
echo other >"$prefix_u/share/man/man1/other-program.1"
before=$(list_tree "$prefix_u")
cmake --install "$build" --prefix "$prefix_u" >"$work/install.log" || fail "cmake --install --prefix failed"
[ -f "$prefix_u/share/zsh/site-functions/_varnel" ] || fail "--prefix: the zsh completion is missing"
uninstall || fail "make uninstall of a --prefix install failed: $(cat "$work/uninstall.log")"
after=$(list_tree "$prefix_u")
[ "$after" = "$before" ] || fail "make uninstall did not give back the prefix as it was: $(diff <(echo "$before") <(echo "$after"))"
ok

# ------------------------------------------------------------------------
# The manual page: man shows it, groff and mandoc find nothing to warn
# about, and it names everything a user looks up there.

page="$stage/usr/share/man/man1/varnel.1.gz"
MANWIDTH=80 man -l "$page" >"$work/man.txt" 2>"$work/man.err" || fail "man -l failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l wrote: $(cat "$work/man.err")"
zcat "$page" | groff -ww -z -man 2>"$work/groff.err" || fail "groff failed: $(cat "$work/groff.err")"
[ ! -s "$work/groff.err" ] || fail "groff -ww reports: $(cat "$work/groff.err")"
ok
zcat "$page" >"$work/varnel.1"
mandoc -T lint -W warning "$work/varnel.1" >"$work/mandoc.out" 2>&1 || true
[ ! -s "$work/mandoc.out" ] || fail "mandoc -T lint reports: $(cat "$work/mandoc.out")"
ok
# Sections, the environment, the exit statuses and the systemd example.
for heading in NAME SYNOPSIS DESCRIPTION 'SCREENS AND KEYS' 'CLASSIC SWITCHES' OPTIONS FILES \
  ENVIRONMENT 'EXIT STATUS' EXAMPLES; do
  grep -qx "$heading" "$work/man.txt" || fail "the manual page has no $heading section"
  ok
done
# The text of one section of the rendered page.
man_section() { awk -v h="$1" '/^[A-Z]/ { on = ($0 == h); next } on' "$work/man.txt"; }
for variable in VARNEL_PRINTER TZ NO_COLOR XDG_CONFIG_HOME ESCDELAY; do
  man_section ENVIRONMENT | grep -qx " *$variable" || fail "ENVIRONMENT does not list $variable"
  ok
done
for status in 0 1 2 3 4 64 65 74 75 78 129; do
  man_section 'EXIT STATUS' | grep -qx " *$status" || fail "EXIT STATUS does not list $status"
  ok
done
for switch in /N /P /L /C /M /S; do
  man_section 'CLASSIC SWITCHES' | grep -qx " *$switch" || fail "CLASSIC SWITCHES does not list $switch"
  ok
done
# The cron and systemd examples name the program by its absolute path
# (cron's PATH is /usr/bin:/bin, a user unit's lacks ~/.local/bin), the
# systemd one waits for civil dusk (astronomical dusk skips summer nights
# at high latitudes) and the page says how user timers run when logged out.
for example in \
  '0 12 * * * [ "$(/usr/bin/varnel --poll)" = day ] && ~/bin/open-dome' \
  "ExecStart=/bin/sh -c '%h/.local/bin/varnel --wait dusk \\" \
  "--twilight civil --offset -00:15 && %h/bin/start-camera'"; do
  grep -qF -- "$example" "$work/man.txt" || fail "the manual page lacks the example line: $example"
  ok
done
grep -qF 'loginctl enable-linger' "$work/varnel.1" || fail "the manual page does not mention loginctl enable-linger"
ok

# The manual page's OPTIONS and the completions are made from the option
# table when the program is built, as --help is: the installed files are the
# ones made (no marker of their templates left), and each lists exactly the
# long options of --help.
zsh_completion="$stage/usr/share/zsh/vendor-completions/_varnel"
bash_completion="$stage/usr/share/bash-completion/completions/varnel"
for file in "$page" "$bash_completion" "$zsh_completion"; do
  ! zgrep -n '@VARNEL_' "$file" >"$work/markers" || fail "$file keeps the template's markers: $(cat "$work/markers")"
  ok
done
long_options() { grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u; }
"$stage/usr/bin/varnel" --help >"$work/help.txt" || fail "--help ended with status $?"
long_options <"$work/help.txt" >"$work/help.options"
[ -s "$work/help.options" ] || fail "--help lists no long options"
# Read without hyphenation (-rHY=0), so no option is broken across lines.
zcat "$page" | groff -man -Tutf8 -rHY=0 -rLL=100n -P-cbou 2>/dev/null >"$work/man-plain.txt"
awk '/^[A-Z]/ { on = ($0 == "OPTIONS"); next } on' "$work/man-plain.txt" | long_options >"$work/man.options"
diff "$work/help.options" "$work/man.options" >"$work/options.diff" ||
  fail "--help (<) and the manual page's OPTIONS (>) differ: $(cat "$work/options.diff")"
ok
# The exit statuses of --help are those of the manual page.
awk '/^Exit status:/ { on = 1; next } /^$/ { on = 0 } on { print $1 }' "$work/help.txt" >"$work/help.statuses"
[ -s "$work/help.statuses" ] || fail "--help lists no exit status"
man_section 'EXIT STATUS' | grep -oxE ' *[0-9]+' | tr -d ' ' >"$work/man.statuses"
diff "$work/help.statuses" "$work/man.statuses" >"$work/statuses.diff" ||
  fail "--help (<) and the manual page's EXIT STATUS (>) differ: $(cat "$work/statuses.diff")"
ok
(source "$bash_completion" && printf '%s\n' $_varnel_options) | sort -u >"$work/bash.options"
diff "$work/help.options" "$work/bash.options" >"$work/options.diff" ||
  fail "--help (<) and the bash completion (>) differ: $(cat "$work/options.diff")"
ok
grep -oE -- "'[^']*--[a-z][a-z-]*[a-z]" "$zsh_completion" |
  grep -oE -- '--[a-z][a-z-]*[a-z]$' | sort -u >"$work/zsh.options"
diff "$work/help.options" "$work/zsh.options" >"$work/options.diff" ||
  fail "--help (<) and the zsh completion (>) differ: $(cat "$work/options.diff")"
ok

# ------------------------------------------------------------------------
# The bash completion, as bash calls it: COMP_WORDS and COMP_CWORD set, the
# function run, COMPREPLY read.

# completes WORDS... : the replies, one a line, when the last word is completed.
completes() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _varnel
           printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_completion" varnel "$@"
}
# expect_completion WANT WORDS...: the sorted replies are WANT (lines joined by blanks).
expect_completion() {
  local want=$1 got
  shift
  got=$(completes "$@" | sort | tr '\n' ' ' | sed 's/ $//')
  [ "$got" = "$want" ] || fail "completing [$*]: got [$got], expected [$want]"
  ok
}
expect_completion '--format --from' --f
expect_completion '--next' --ne
expect_completion '--exit-status' --ex
expect_completion '--run-missed' --r
expect_completion 'today tomorrow' --date t
expect_completion 'yesterday' --from = y
expect_completion 'csv ics json svg text' --format ''
expect_completion 'json' --format j
expect_completion 'json' --format = j              # --format=j as bash splits it
expect_completion 'darkness-end darkness-start dawn dusk' --wait d
expect_completion 'moonrise moonset' --next moon
expect_completion 'sunrise,moonrise sunrise,moonset' --events sunrise,moon
expect_completion 'astronomical civil nautical' --twilight ''
# Every format offered is one the installed program writes: for dates, or
# as the chart.
formats=$(completes --format '')
[ -n "$formats" ] || fail "the completion offers no format"
for format in $formats; do
  site=(--date 2027-01-01 --lat 0 --lon 0 --tz UTC)
  XDG_CONFIG_HOME="$work/no-config" "$stage/usr/bin/varnel" --format "$format" "${site[@]}" \
    >/dev/null 2>&1 ||
    XDG_CONFIG_HOME="$work/no-config" "$stage/usr/bin/varnel" --chart --format "$format" "${site[@]}" \
      --output "$work/chart.$format" >/dev/null 2>&1 ||
    fail "the completion offers --format $format, which the installed program refuses"
  ok
done
expect_completion 'Europe/London' --tz Europe/Lond
expect_completion 'America/New_York' --tz = America/New_Y
expect_completion 'Australia/Sydney' --date 2027-01-01 --tz Australia/Syd
expect_completion '' --lat ''
expect_completion '' --tz No/Such_Zone
# Every zone of the system's database is offered, links included.
completes --tz '' | sort -u >"$work/zones"
for zone in Europe/London America/New_York Asia/Kathmandu Pacific/Chatham UTC Etc/GMT+3 US/Eastern; do
  grep -qx "$zone" "$work/zones" || fail "the --tz completion lacks $zone"
  ok
done
(($(wc -l <"$work/zones") > 400)) || fail "the --tz completion offers only $(wc -l <"$work/zones") zones"
ok
# --output completes file names.
touch "$work/almanac-2027.csv"
expect_completion "$work/almanac-2027.csv" --output "$work/almanac-"

# The zsh completion, through zsh's own completion system in a pseudo-terminal.
zsh_dir="$stage/usr/share/zsh/vendor-completions"
# (The probe waits for each answer of the shell; 60 seconds bound the whole.)
zsh_completes() {
  timeout 60 zsh "$(dirname "$0")/zsh_complete.zsh" "$zsh_dir" varnel "$@" | tr '\n' ' ' | sed 's/ $//'
}
expect_zsh() {
  local want=$1 got
  shift
  got=$(zsh_completes "$@") || fail "zsh completion of [$*] failed"
  [ "$got" = "$want" ] || fail "zsh completing [$*]: got [$got], expected [$want]"
  ok
}
zsh -n "$zsh_dir/_varnel" || fail "the zsh completion does not parse"
expect_zsh '--next' --ne
expect_zsh '--exit-status' --ex
expect_zsh 'today tomorrow' --date t
expect_zsh '--format --from' --f
expect_zsh 'csv ics json svg text' --format ''
expect_zsh 'darkness-end darkness-start dawn dusk' --wait d
expect_zsh 'astronomical civil nautical' --twilight ''
expect_zsh 'darkness-end darkness-start dawn dusk' --events=d
# Zone names come a part at a time: the region, then the place in it.
[[ " $(zsh_completes --tz Europe/Lon) " == *London* ]] || fail "zsh does not complete --tz Europe/Lon"
ok
[[ " $(zsh_completes --tz Austr) " == *Australia* ]] || fail "zsh does not complete --tz Austr"
ok

# ------------------------------------------------------------------------
# Where the installed program keeps its site. Its folder is not writable
# (for root every folder is, so the runs drop to an unprivileged user), so
# the file is read from and written to $XDG_CONFIG_HOME/varnel/. libfaketime
# is preloaded after the change of user: its shared state belongs to the
# user that starts it.

runner=()
if [ "$(id -u)" -eq 0 ]; then
  runner=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
fi
chmod -R a+rX,a-w "$stage"
# The staged tree is read-only now: make it writable again before removing it.
trap 'chmod -R u+w "$work" 2>/dev/null; restore_install_record; e2e_cleanup' EXIT
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$faketime_lib" ] || fail "libfaketime is not installed"
xdg="$work/xdg"
mkdir -m 777 "$xdg"

# /N reads the site from the per-user directory.
mkdir -m 777 "$xdg/varnel"
printf '33.82,-84.35,-5,1,3\r\n' >"$xdg/varnel/varnel.cfg"
chmod 666 "$xdg/varnel/varnel.cfg"
"${runner[@]}" env -u VARNEL_PRINTER TZ=UTC XDG_CONFIG_HOME="$xdg" HOME=/nonexistent \
  LD_PRELOAD="$faketime_lib" FAKETIME="@$today" "$stage/usr/bin/varnel" /N </dev/null >"$work/oneline.out" 2>"$work/oneline.err" ||
  fail "the installed /N ended with status $?: $(cat "$work/oneline.err")"
grep -q 'Rise 7:42  Twi 6:13  Set 17:39  Twi 19:08' "$work/oneline.out" ||
  fail "the installed /N did not read the site from \$XDG_CONFIG_HOME/varnel: $(cat "$work/oneline.out" "$work/oneline.err")"
ok
rm -rf "$xdg/varnel"

# The screen run's setup writes the new file there, and nothing beside the program.
start_shell
runs=$((runs + 1))
tmx send-keys -t t "clear; cd '$work' && ${runner[*]} env -u VARNEL_PRINTER XDG_CONFIG_HOME='$xdg' HOME=/nonexistent LD_PRELOAD='$faketime_lib' FAKETIME='@$today' '$stage/usr/bin/varnel'; echo \"run-$runs-ended-\$?\"" Enter
wait_for_text 'International'
tmx send-keys -t t p
wait_for_cells 16 42 '+33:49'
tmx send-keys -t t '+3405' Enter
expect_cursor 18 42
tmx send-keys -t t -- '-11815' Enter
expect_cursor 21 42
tmx send-keys -t t n
wait_for_cells 21 42 'N'
tmx send-keys -t t F10
wait_for_cells 25 70 'Version 3.6'
expect_file "$xdg/varnel/varnel.cfg" '34.08,-118.25,-8,0,1\r\n'
[ ! -e "$stage/usr/bin/varnel.cfg" ] || fail "the installed program wrote beside itself"
ok
tmx send-keys -t t Space
wait_for_no_text 'Version 3.6'
tmx send-keys -t t Space
wait_for_cells 4 29 '║ ║ ╔═╗ ╔═╗ ╔╗║ ╔═ ║'
tmx send-keys -t t Space
wait_for_date_entry
expect_cells 17 25 '+34:05' "$value_style"
tmx send-keys -t t Escape
wait_for_end

# ------------------------------------------------------------------------
# A per-user install (`make install PREFIX=$HOME/.local` ends with this
# cmake --install): its bin/ folder can be written, yet the site stays in
# ~/.config/varnel/, zone line and all. A start that counts the run writes
# the count there and nothing beside the program, so the scripts keep
# Berlin's own zone (08:10+01:00 in January, not the five numbers' +2).

home="$work/home"
mkdir -p "$home/.config/varnel"
cmake --install "$build" --prefix "$home/.local" >"$work/install.log" ||
  fail "cmake --install into ~/.local failed: $(cat "$work/install.log")"
printf '52.52,13.4,1,1,3\r\ntz=Europe/Berlin\r\n' >"$home/.config/varnel/varnel.cfg"
berlin_sunrise() {
  env -u XDG_CONFIG_HOME HOME="$home" "$home/.local/bin/varnel" --date 2027-01-15 --format json |
    jq -r .sun.rise.time
}
[ "$(berlin_sunrise)" = 2027-01-15T08:10+01:00 ] || fail "before the start: Berlin rises at $(berlin_sunrise)"
ok
runs=$((runs + 1))
tmx send-keys -t t "clear; cd '$work' && env -u XDG_CONFIG_HOME -u VARNEL_PRINTER HOME='$home' LD_PRELOAD='$faketime_lib' FAKETIME='@$today' '$home/.local/bin/varnel' /L; echo \"run-$runs-ended-\$?\"" Enter
wait_for_date_entry
tmx send-keys -t t Escape
wait_for_end
[ ! -e "$home/.local/bin/varnel.cfg" ] || fail "the per-user install wrote its site beside itself"
ok
expect_file "$home/.config/varnel/varnel.cfg" '52.52,13.4,1,1,4\r\ntz=Europe/Berlin\r\n'
[ "$(berlin_sunrise)" = 2027-01-15T08:10+01:00 ] || fail "after the start: Berlin rises at $(berlin_sunrise)"
ok

e2e_finish
