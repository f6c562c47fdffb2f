#!/bin/sh
# Pictures of the ATC menu, the approach clearance and the weapon camera,
# as PNGs:
#   atc_menu_empty_row.png   the ATC menu at the default start, the mouse on
#                            a row without a call: no selection frame
#   atc_menu_call_row.png    the same, the mouse on "request taxi": framed
#   atc_clearance.png        the approach program test's frame after the
#                            controller cleared the ILS 06 (world passes off)
#   weapon_camera.png        the weapon camera test's frame a second into
#                            the bomb's fall (terrain and aircraft off)
#
#   scripts/pictures_atc_weapons.sh [OUT_DIR]   (default build/pictures/atc_weapons)
#
# AV_BUILD names the build folder (default ./build); the two tests must be
# built.
set -eu
picture_default_out=${AV_BUILD:-$PWD/build}/pictures/atc_weapons
. "$(dirname "$0")/pictures-common.sh"

# The ATC menu: Return opens it at frame 40; the mouse rests on row 5
# (no call at the start) or row 10 ("request taxi").
menu_case() {
  shot "$1" 60 "$(printf '30 move 300 %s\n40 keydown 0x0D\n41 keyup 0x0D' "$2")" 0.02 || true
}
menu_case atc_menu_empty_row 680
menu_case atc_menu_call_row 630

for t in test_DO_ATC_approach_program test_SCN_START_weapon_program; do
  AV_PICTURES_DIR=$work "$build/tests/$t" >/dev/null 2>&1 || echo "$t failed" >&2
done
for p in atc_clearance weapon_camera; do
  if [ -f "$work/$p.ppm" ]; then
    bmp_to_png "$work/$p.ppm" "$out/$p.png"
    echo "$out/$p.png"
  else
    echo "$p: no picture" >&2
  fi
done
