#!/usr/bin/env bash
# Makes sure the Debian packages that VARNEL needs to build and test are present.
# As root it installs what is missing with apt-get; as any other user it names
# the missing packages and fails.
set -euo pipefail

packages=(g++ make cmake pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux faketime
  libfaketime nlohmann-json3-dev tzdata jq python3 python3-icalendar)
# The calendar test imports the iCalendar export into khal.
packages+=(khal)
# The manual page, the package and its checks, the zsh completion's test.
packages+=(scdoc groff-base man-db dpkg-dev lintian zsh)
# The year chart's checks: an XML parser, an SVG renderer and a PNG reader.
packages+=(libxml2-utils librsvg2-bin python3-pil)

missing=()
# clang-tidy for `make tidy`, which CI runs; clang-format for `make format`.
packages+=(clang-tidy clang-format)
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "VARNEL needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
