#!/bin/sh
# Pictures of the views at the default start (at rest on San Bernardino's
# runway 06): the simulator runs unattended on the built data tree, the
# scripted keys of the keys file pick the view, and the last frame of each
# run is kept as a PNG.
#
#   scripts/pictures_views.sh [OUT_DIR]      (default build/pictures/views)
#
# AV_BUILD names the build folder (default ./build).
set -eu
picture_default_out=${AV_BUILD:-$PWD/build}/pictures/views
. "$(dirname "$0")/pictures-common.sh"

# name, frames, events (virtual keys: Shift 0x10, letters by their capital)
# forward         view 600, the start
# forward_down4   W: view 601, 4 degrees down
# left_90         r twice: views 604 then 606, 90 degrees left
# right_135       R three times: 605, 607, 609, 135 degrees right
# rear            l: view 610
# tower           e: view 614, the eye eased to the field's tower
# chase           m: view 617
run_case() {
  shot "$1" "$2" "$(printf '%b' "$3")" 0.02 || true
}

run_case forward 60 ''
run_case forward_down4 60 '20 keydown 16\n21 keydown 0x57\n22 keyup 0x57\n23 keyup 16\n'
run_case left_90 60 '20 keydown 0x52\n21 keyup 0x52\n30 keydown 0x52\n31 keyup 0x52\n'
run_case right_135 70 '20 keydown 16\n21 keydown 0x52\n22 keyup 0x52\n30 keydown 0x52\n31 keyup 0x52\n40 keydown 0x52\n41 keyup 0x52\n42 keyup 16\n'
run_case rear 60 '20 keydown 0x4C\n21 keyup 0x4C\n'
run_case tower 350 '20 keydown 0x45\n21 keyup 0x45\n'
run_case chase 300 '20 keydown 0x4D\n21 keyup 0x4D\n'
