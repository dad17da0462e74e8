#!/bin/bash
# The image compiler's catalogue discovery: the entries of a declarations
# header are its "void draw_NAME(Screen& ..." lines, a Screen& routine of
# another name is refused, and declarations and art must match one to one.
#   imgc_test.sh IMGC
set -u
imgc=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

art() {  # art NAME...: one 1 x 1 image per name
  echo "colour w = 07"
  for name in "$@"; do
    printf 'image %s\nplace 1 1\nsize 1 1\nchars\n|x|\ncolours all w\n' "$name"
  done
}

# expect_failure CASE MESSAGE: imgc refused, said MESSAGE, wrote nothing.
expect_failure() {
  if "$imgc" --declarations "$work/images.h" --output "$work/out.cpp" "$work/art.img" \
      2>"$work/err"; then
    echo "FAIL $1: imgc accepted it"; failures=$((failures + 1)); return
  fi
  if ! grep -qF -- "$2" "$work/err"; then
    echo "FAIL $1: expected \"$2\", got:"; cat "$work/err"; failures=$((failures + 1))
  fi
  if [ -e "$work/out.cpp" ]; then
    echo "FAIL $1: output written"; failures=$((failures + 1))
  fi
}

# A good catalogue: comments and other lines are not entries.
cat >"$work/images.h" <<'H'
#include "screen/screen.h"
// void draw_commented(Screen& screen, int row = 0, int col = 0);
void draw_first_page(Screen& screen, int row = 0, int col = 0);
  void draw_second(Screen& screen, int row = 0, int col = 0);
H
art draw_first_page draw_second >"$work/art.img"
if "$imgc" --declarations "$work/images.h" --output "$work/out.cpp" "$work/art.img" 2>"$work/err"; then
  for want in 'void draw_first_page(Screen& screen, int row, int col) {' \
              'draw_image(screen, kFirstPageRecord, row, col);' \
              '{"draw_first_page", kFirstPageRecord, draw_first_page},' \
              '{"draw_second", kSecondRecord, draw_second},'; do
    grep -qF -- "$want" "$work/out.cpp" || { echo "FAIL good catalogue: no line $want"; failures=$((failures + 1)); }
  done
  if grep -q commented "$work/out.cpp"; then
    echo "FAIL good catalogue: a commented-out declaration became an entry"; failures=$((failures + 1))
  fi
else
  echo "FAIL good catalogue: imgc refused it:"; cat "$work/err"; failures=$((failures + 1))
fi
rm -f "$work/out.cpp"

# A Screen& routine without the prefix is refused, not skipped.
printf 'void draw_first_page(Screen& screen, int row = 0, int col = 0);\nvoid first_page(Screen& screen, int row = 0, int col = 0);\n' >"$work/images.h"
art draw_first_page >"$work/art.img"
expect_failure "misnamed entry" "images.h:2: an image entry is declared as"

# A declared entry needs art, and art needs a declared entry.
printf 'void draw_first_page(Screen& screen, int row = 0, int col = 0);\nvoid draw_second(Screen& screen, int row = 0, int col = 0);\n' >"$work/images.h"
art draw_first_page >"$work/art.img"
expect_failure "entry without art" "images.h:2: draw_second has no art source"
art draw_first_page draw_second draw_third >"$work/art.img"
expect_failure "art without entry" "draw_third is not declared in"

# No entry at all.
echo '#include "screen/screen.h"' >"$work/images.h"
art draw_first_page >"$work/art.img"
expect_failure "no entries" "no image entries declared"

[ "$failures" -eq 0 ] && echo "imgc: all cases passed"
exit $((failures > 0))
