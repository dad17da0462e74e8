#!/usr/bin/env bash
# Printing through the system's spooler as the README shows it: switch P's
# long printout piped to `lp -o document-format=text/plain`, taken by a real
# CUPS scheduler and a PDF queue (cups-pdf), and the text of the PDF read
# back with pdftotext: the header and the Sun and Moon lines.
#
# The scheduler is this test's own: its own cupsd.conf and cups-files.conf,
# server root, spool, cache and logs in a temporary folder, listening on a
# unix socket there only (CUPS_SERVER points lp at it). The cups-pdf backend
# reads its settings from /etc/cups only, so the whole test runs in a
# private mount namespace in which a temporary folder is bound over
# /etc/cups: the machine's own /etc/cups is never read or written.
#
# It needs root (cupsd runs the cups-pdf backend as root, and the mount
# namespace needs it too). Without the Debian packages cups,
# printer-driver-cups-pdf and poppler-utils, or run by another user, it is
# skipped (status 77, which ctest reports as skipped) with the reason.
#
#   bash tests/e2e/spooler_test.sh <varnel-binary> <build-dir>
set -euo pipefail
export LC_ALL=C.UTF-8

skip() {
  echo "SKIP: $*" >&2
  exit 77
}
missing=()
for tool in cupsd lpadmin lp lpstat pdftotext unshare mount; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
cups_pdf_backend=/usr/lib/cups/backend/cups-pdf
cups_pdf_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
for file in "$cups_pdf_backend" "$cups_pdf_ppd" /usr/lib/cups/filter/texttopdf; do
  [ -e "$file" ] || missing+=("$file")
done
if [ ${#missing[@]} -gt 0 ]; then
  skip "the spooler test needs the Debian packages cups, printer-driver-cups-pdf and poppler-utils (missing: ${missing[*]})"
fi
[ "$(id -u)" -eq 0 ] ||
  skip "the spooler test needs root: cupsd runs the cups-pdf backend as root, and /etc/cups is replaced in a private mount namespace"

# Into the private mount namespace (once): the rest of the script runs there.
if [ "${VARNEL_SPOOLER_TEST_NAMESPACE:-}" != private ]; then
  VARNEL_SPOOLER_TEST_NAMESPACE=private exec unshare --mount --propagation private bash "$0" "$@"
fi

source "$(dirname "$0")/lib.sh"
e2e_begin "$@"
unset VARNEL_PRINTER PRINTER LPDEST
cupsd_pid=''
stop_cupsd() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  e2e_cleanup
}
trap stop_cupsd EXIT
# The filters run as the user lp: they must reach the spool under $work.
chmod 755 "$work"

cups="$work/cups"
mkdir -p "$cups"/{server,spool,cache,state,log,pdf,pdf-spool,etc-cups} "$work/home"
socket_path="$cups/cups.sock"
cat >"$cups/server/cupsd.conf" <<EOF
Listen $socket_path
LogLevel info
MaxLogSize 0
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$cups/server/cups-files.conf" <<EOF
ServerRoot $cups/server
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/printcap
FileDevice No
SystemGroup root
EOF
# cups-pdf: every PDF into $cups/pdf, its own spool and log beside it.
cat >"$cups/etc-cups/cups-pdf.conf" <<EOF
Out $cups/pdf
AnonDirName $cups/pdf
Spool $cups/pdf-spool
Log $cups/log
Grp root
EOF
mount --bind "$cups/etc-cups" /etc/cups || fail "cannot bind a private folder over /etc/cups"
[ "$(ls /etc/cups)" = cups-pdf.conf ] || fail "/etc/cups is not the private folder: $(ls /etc/cups)"
ok

export CUPS_SERVER=$socket_path HOME="$work/home"
scheduler_log() { tail -n 40 "$cups/log/error_log" 2>/dev/null; }
cupsd -t -c "$cups/server/cupsd.conf" -s "$cups/server/cups-files.conf" >"$work/cupsd-t.log" 2>&1 ||
  fail "cupsd rejects the test's configuration: $(cat "$work/cupsd-t.log")"
cupsd -f -c "$cups/server/cupsd.conf" -s "$cups/server/cups-files.conf" </dev/null >"$work/cupsd.out" 2>&1 &
cupsd_pid=$!
scheduler_running() { lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; }
poll 30 "the private cupsd to answer on $socket_path ($(cat "$work/cupsd.out"))" scheduler_running

# A PDF queue, the default destination of this scheduler. Its PostScript
# step uses pdftocairo (as Debian's cups-pdf notes advise), so the PDF keeps
# its text readable for pdftotext.
lpadmin -p varnel-pdf -v cups-pdf:/ -P "$cups_pdf_ppd" -o pdftops-renderer-default=pdftocairo -E \
  >"$work/lpadmin.log" 2>&1 || fail "lpadmin failed: $(cat "$work/lpadmin.log")"
lpadmin -d varnel-pdf >>"$work/lpadmin.log" 2>&1 || fail "lpadmin -d failed: $(cat "$work/lpadmin.log")"
[ "$(lpstat -d)" = 'system default destination: varnel-pdf' ] || fail "lpstat -d: $(lpstat -d)"
ok

# ------------------------------------------------------------------------
# Switch P through `|lp -o document-format=text/plain`, "today" fixed.

atlanta=$(new_progdir atlanta '33.82,-84.35,-5,1,8')
env TZ=UTC VARNEL_PRINTER='|lp -o document-format=text/plain' LD_PRELOAD="$libfaketime" \
  FAKETIME="@$today" "$atlanta/varnel" /P </dev/null >"$work/print.out" 2>"$work/print.err" ||
  fail "varnel /P through lp ended with status $?: $(cat "$work/print.out" "$work/print.err")"
grep -q '^request id is varnel-pdf-[0-9]* ' "$work/print.out" ||
  fail "lp did not take a job: $(cat "$work/print.out" "$work/print.err")"
ok

# The job is done when the scheduler lists it among the completed ones and
# has none left to do; a filter that fails stops the queue instead, and the
# wait ends with the scheduler's log.
job_completed() {
  [ -n "$(lpstat -W completed -o varnel-pdf 2>/dev/null)" ] && [ -z "$(lpstat -o varnel-pdf 2>/dev/null)" ]
}
deadline=$((SECONDS + 60))
until job_completed; do
  ((SECONDS < deadline)) || fail "the print job did not complete: $(lpstat -l -p varnel-pdf; lpstat -o; scheduler_log)"
  sleep 0.1
done
ok
pdfs=("$cups"/pdf/*.pdf)
[ ${#pdfs[@]} -eq 1 ] && [ -f "${pdfs[0]}" ] ||
  fail "cups-pdf wrote no single PDF: $(ls -l "$cups/pdf"; scheduler_log)"
ok

# The text of the page, blanks squeezed (the PDF's columns are laid out by
# pdftotext, not by the program): the printout's header and its Sun and
# Moon lines, with no control characters left over from the printer codes.
pdftotext -layout "${pdfs[0]}" "$work/page.txt" 2>"$work/pdftotext.err" ||
  fail "pdftotext failed: $(cat "$work/pdftotext.err")"
tr -s ' ' <"$work/page.txt" | sed 's/^ //; s/ $//' >"$work/page.words"
for line in \
  'VARNEL Version 3.6' \
  'Latitude +33:49 Longitude -84:21' \
  'RA DEC Rise Twi Azi Set Twi Azi HrDrk EqnT' \
  '01/01/00 JD 2451545' \
  'Sun 18:46 -23.01 7:42 6:13 117.5 17:39 19:08 242.6 11.1 -3m 18s' \
  'Moon 15:23 -13.38 3:07 102.5 14:25 255.4' \
  'Age 25.5 days Colong 220 Waning Crescent'; do
  grep -qxF -- "$line" "$work/page.words" ||
    fail "the printed page lacks the line [$line]; its text: $(cat "$work/page.txt")"
  ok
done
if LC_ALL=C grep -q '[[:cntrl:]]' <(tr -d '\n\f' <"$work/page.txt"); then
  fail "the printed page shows control characters: $(od -c "$work/page.txt" | head -20)"
fi
ok

e2e_finish
