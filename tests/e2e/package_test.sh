#!/usr/bin/env bash
# The Debian package made by CPack from this build: its files, its declared
# dependencies, lintian's verdict, and the program, manual page and
# completion unpacked into a scratch root (dpkg -x), never installed on the
# machine that runs the tests.
#
#   bash tests/e2e/package_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8
source "$(dirname "$0")/lib.sh"
varnel=${1:?usage: package_test.sh <varnel-binary> <build-dir>}
build=${2:?usage: package_test.sh <varnel-binary> <build-dir>}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian man readelf; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
[ -f "$build/CPackConfig.cmake" ] || { echo "FAIL: $build has no CPack configuration" >&2; exit 1; }

work=$(mktemp -d)
# CPack installs from the build folder, which rewrites the folder's record
# of its last install: the one found here is put back at the end.
keep_install_record
trap 'restore_install_record; rm -rf "$work"' EXIT
checks=0
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { checks=$((checks + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/varnel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: $(ls "$work/out")"
deb=${debs[0]}
ok

# The control fields: name, version of the project, the libraries found by
# dpkg-shlibdeps and the zone database --tz reads.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = varnel ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$("$varnel" --version | grep -oE '[0-9]+\.[0-9]+(\.[0-9]+)?' | head -1)" ] ||
  fail "Version $(field Version) is not the program's ($("$varnel" --version))"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
depends=$(field Depends)
for dependency in 'libc6 (>=' 'libncursesw6' 'libtinfo6' 'tzdata'; do
  [[ $depends == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
  ok
done
# man-db shows the page, bash-completion loads the completion.
recommends=$(field Recommends)
for recommended in man-db bash-completion; do
  [[ ", $recommends, " == *", $recommended, "* ]] || fail "Recommends lacks $recommended: [$recommends]"
  ok
done

# Its files: the program, the compressed manual page, the completions and
# the documents, owned by root.
dpkg-deb -c "$deb" >"$work/contents"
for file in ./usr/bin/varnel ./usr/share/man/man1/varnel.1.gz \
  ./usr/share/bash-completion/completions/varnel ./usr/share/zsh/vendor-completions/_varnel \
  ./usr/share/doc/varnel/copyright ./usr/share/doc/varnel/changelog.gz \
  ./usr/share/doc/varnel/README.md; do
  grep -qE " $file\$" "$work/contents" || fail "the package lacks $file"
  ok
done
grep -qE '^-rwxr-xr-x root/root .* \./usr/bin/varnel$' "$work/contents" ||
  fail "the program is not 0755 root/root: $(grep usr/bin/varnel "$work/contents")"
ok

# lintian: no errors. The warnings it gives are printed for the log.
lintian --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || true
grep -E '^E: ' "$work/lintian" && fail "lintian reports errors"
grep -E '^W: ' "$work/lintian" >&2 || true
ok

# Unpacked into a scratch root, the program runs from there and the page shows.
root="$work/root"
dpkg -x "$deb" "$root"
program="$root/usr/bin/varnel"
sections=$(readelf --section-headers --wide "$program" |
  { grep -oE '\.(debug_[a-z_]+|symtab)' || true; } | sort -u | tr '\n' ' ')
[ -z "$sections" ] || fail "the packaged program is not stripped: it keeps $sections"
ok
"$program" --version >"$work/version" || fail "--version ended with status $?"
grep -qx "varnel $(field Version)" "$work/version" || fail "--version printed: $(cat "$work/version")"
ok
TZ=UTC "$program" --date 2027-01-01 --lat 51.48 --lon 0 --tz Europe/London >"$work/day" 2>&1 ||
  fail "one date ended with status $?: $(cat "$work/day")"
grep -q '2027-01-01' "$work/day" || fail "one date printed: $(cat "$work/day")"
ok
# The package's program prints what the build's program prints.
TZ=UTC "$varnel" --date 2027-01-01 --lat 51.48 --lon 0 --tz Europe/London >"$work/day.build" 2>&1
cmp -s "$work/day" "$work/day.build" || fail "the packaged and the built program differ on one date"
ok
MANWIDTH=80 man -l "$root/usr/share/man/man1/varnel.1.gz" >"$work/man" 2>&1 || fail "man -l failed"
grep -q -- '--wait' "$work/man" || fail "the packaged manual page lacks --wait"
ok
# "man varnel" finds it by name in the unpacked tree's manual directory.
MANPATH="$root/usr/share/man" MANWIDTH=80 man -P cat varnel >"$work/man-by-name" 2>&1 ||
  fail "man varnel failed: $(cat "$work/man-by-name")"
grep -q '^NAME' "$work/man-by-name" || fail "man varnel showed: $(head -5 "$work/man-by-name")"
ok

echo "package_test: $checks checks passed ($(basename "$deb"), $(stat -c %s "$deb") bytes)"
echo "  Depends: $depends"
echo "  Recommends: $recommends"
echo "  lintian: $(grep -c '^W: ' "$work/lintian" || true) warnings, $(grep -c '^I: ' "$work/lintian" || true) notes"
