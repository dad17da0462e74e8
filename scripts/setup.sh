#!/usr/bin/env bash
# Makes sure the Debian packages that VARNEL needs are present:
#
#   bash scripts/setup.sh run       to build and run the program (scripts/run.sh,
#                                   make install)
#   bash scripts/setup.sh package   that, and what makes the .deb (make package)
#   bash scripts/setup.sh [test]    everything: the tests, `make tidy`, the
#                                   benchmarks (scripts/test.sh, .ci/run)
#
# As root it installs what is missing with apt-get, one line for each step
# on standard error and apt's own output in a log that is shown when apt
# fails; as any other user it names the missing packages and fails.
set -euo pipefail

# ---- Running: what the program's build needs, and nothing else.
# The compiler, the build tool, ncursesw, the zone database that --tz reads,
# scdoc for the manual page of `make install`, and ERFA (the IAU's standard
# routines: the engine's Sun and Moon for the phases and seasons), found
# through pkg-config.
run_packages=(g++ make cmake pkg-config libncurses-dev tzdata scdoc liberfa-dev)

# ---- The Debian package: dpkg-buildflags and dpkg-shlibdeps.
package_packages=(dpkg-dev)

# ---- Testing, on top of the two lists above.
# GoogleTest, Google Benchmark (CI builds the benchmarks), the JSON reader
# of the unit tests.
test_packages=(libgtest-dev libbenchmark-dev nlohmann-json3-dev)
# The end-to-end tests: tmux, a fixed "today", the exports' readers.
test_packages+=(tmux faketime libfaketime jq python3 python3-icalendar)
# The manual page and the package checks, the zsh completion's test.
test_packages+=(groff-base man-db mandoc lintian zsh)
# The calendar test imports the iCalendar export into khal.
test_packages+=(khal)
# The year chart's checks: an XML parser, an SVG renderer and a PNG reader.
test_packages+=(libxml2-utils librsvg2-bin python3-pil)
# Printing through a private CUPS scheduler to a PDF queue, read back as text.
test_packages+=(cups printer-driver-cups-pdf poppler-utils)
# clang-tidy for `make tidy`, which CI runs; clang-format for `make format`.
test_packages+=(clang-tidy clang-format)

profile=${1:-test}
case $profile in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: setup.sh [run|package|test]" >&2
    exit 64
    ;;
esac

step() { echo "==> $*" >&2; }

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  step "Debian packages ($profile): all ${#packages[@]} installed"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "VARNEL needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
log=$(mktemp "${TMPDIR:-/tmp}/varnel-apt.XXXXXX")
trap 'rm -f "$log"' EXIT
# apt_failed WHAT: the end of apt's log and the reason, then the exit.
apt_failed() {
  echo "setup: $1 failed; the end of apt's output:" >&2
  tail -n 40 "$log" >&2
  exit 1
}

step "Debian packages ($profile): ${#missing[@]} to install: ${missing[*]}"
step "Updating the package lists (apt-get update)"
apt-get update -qq >"$log" 2>&1 || apt_failed "apt-get update"

# apt reports its progress on the descriptor APT::Status-Fd names, as
# "dlstatus:N:PERCENT:TEXT" while downloading and "pmstatus:PKG:PERCENT:TEXT"
# while installing; one line is shown for every tenth of each.
step "Installing them and what they depend on (apt-get install)"
status=0
apt-get install -y -q --no-install-recommends -o APT::Status-Fd=3 "${missing[@]}" \
  3>&1 >"$log" 2>&1 | awk -F: '
    $1 == "dlstatus" || $1 == "pmstatus" {
      phase = ($1 == "dlstatus") ? "downloading" : "installing"
      tenth = int($3 / 10)
      if (phase != last_phase || tenth > last_tenth) {
        text = $0
        sub(/^[^:]*:[^:]*:[^:]*:/, "", text)
        printf "    %s %3d%%  %s\n", phase, tenth * 10, text > "/dev/stderr"
        last_phase = phase
        last_tenth = tenth
      }
    }' || status=$?
[ "$status" -eq 0 ] || apt_failed "apt-get install"
step "Installed: ${missing[*]}"
