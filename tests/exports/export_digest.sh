#!/usr/bin/env bash
# Every byte of the whole date range (1800-01-01 .. 2200-12-31) exported at
# one site, in each format: the SHA-256 of each output, its first 16 hex
# digits compared with the recorded ones. iCalendar's DTSTAMP lines (the
# moment of the run) are left out. A change meant to change an export
# records the new digests in tests/CMakeLists.txt, in the same commit.
#   export_digest.sh PROGRAM LAT LON ZONE CSV JSON TEXT ICS
set -euo pipefail
program=$1 lat=$2 lon=$3 zone=$4
shift 4
formats=(csv json text ics)
expected=("$@")
failed=0
for i in "${!formats[@]}"; do
  format=${formats[$i]}
  digest=$("$program" --from 1800-01-01 --to 2200-12-31 --lat "$lat" --lon "$lon" \
    --tz "$zone" --format "$format" | grep -v '^DTSTAMP:' | sha256sum | cut -c1-16)
  if [ "$digest" = "${expected[$i]}" ]; then
    echo "ok   $zone $format $digest"
  else
    echo "FAIL $zone $format: got $digest, expected ${expected[$i]}"
    failed=1
  fi
done
exit $failed
