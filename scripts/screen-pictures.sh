#!/bin/sh
# screen-pictures.sh OUTDIR -- a PNG of every settings screen of the
# simulator, each opened from its menu command on the default data, as the
# layout test sees it (build/ must hold a built tree with the tests).
set -e
. "$(dirname "$0")/pictures-common.sh"
# The pictures are kept whether or not the layout holds.
AV_SCREEN_PICTURES="$out" "$build/tests/test_WINDOWS_layout_program" >/dev/null 2>&1 || true
# Each bitmap as a PNG in its place.
found=
for bmp in "$out"/*.BMP; do
  [ -f "$bmp" ] || continue
  bmp_to_png "$bmp" "${bmp%.BMP}.png"
  rm -f "$bmp"
  basename "${bmp%.BMP}.png"
  found=1
done
[ -n "$found" ] || { echo "no pictures were written" >&2; exit 1; }
