#!/usr/bin/env bash
# scene-pass-pictures.sh OUTDIR -- the cockpit and chase views of the
# whole-frame benchmark (the cockpit at the default start, a chase view in
# flight over wooded hills), for comparing the scene's passes before and
# after a change with scripts/compare_pictures.py: each run is unattended
# with a fixed step, so one build draws the same pixels every time.  Writes
# OUTDIR/NAME.png:
#   cockpit          the default start, forward cockpit view with the panel
#   chase_runway     the default start in the chase view (m), on the runway
#   chase_fire       the forest-fire start (Location > Special Starts > Forest
#                    Fire) in the chase view: in flight over the hills, with
#                    the auto-generated scenery, forests, cloud and smoke
#   cockpit_fire     the same flight seen from the cockpit looking down
#                    (Shift+W after the chase view: view 601), the panel below
# AV_EXE names another simulator to run on the same data (an earlier build
# kept aside), so that both sides of a comparison use one data tree.
# Runs under Xvfb when no display is set.
set -euo pipefail

picture_script=scene-pass-pictures.sh
picture_script_path=$0
. "$(dirname "$0")/pictures-common.sh"
exe=${AV_EXE:-$exe}

# The menu bar's Location title, its Special Starts item, and in the list
# that opens beside it Forest Fire, four rows under Carrier Approach.
fire="20 move $loc 759
21 press $loc 759
22 release $loc 759
25 move 110 648
26 press 110 648
27 release 110 648
30 move 278 439
31 press 278 439
32 release 278 439
33 move 2 2
60 keydown 0x4D
61 keyup 0x4D"
pitch_down="100 keydown 16
101 keydown 0x57
102 keyup 0x57
110 keydown 0x57
111 keyup 0x57
112 keyup 16"

shot cockpit 60 "" 0.02
shot chase_runway 300 "20 keydown 0x4D
21 keyup 0x4D" 0.02
shot chase_fire 300 "$fire" 0.02
shot cockpit_fire 300 "$fire
$pitch_down" 0.02
