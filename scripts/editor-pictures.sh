#!/bin/sh
# editor-pictures.sh OUTDIR -- a PNG of every screen and mode of the three
# editors (Airwright's windows, Terrasmith's editing modes and rendering
# options, Wingshaper in both ranges), each opened from its menu command on
# the default data, as the editors' layout tests see them (build/ must hold
# a built tree with the tests).
set -e
. "$(dirname "$0")/pictures-common.sh"
# The pictures are kept whether or not the layout holds.
for t in test_airwright_layout_program test_terrasmith_layout_program test_wingshaper_layout_program; do
  AV_SCREEN_PICTURES="$out" "$build/tests/$t" --gtest_filter='*Layout*' >/dev/null 2>&1 || true
done
found=
for bmp in "$out"/*.BMP; do
  [ -f "$bmp" ] || continue
  bmp_to_png "$bmp" "${bmp%.BMP}.png"
  rm -f "$bmp"
  basename "${bmp%.BMP}.png"
  found=1
done
[ -n "$found" ] || { echo "no pictures were written" >&2; exit 1; }
