#!/usr/bin/env bash
# terrain-pictures.sh OUTDIR -- the ground at the default start as the
# terrain pass draws it: the cockpit view the program starts in (over the
# panel), the forward view pitched down over the panel (Shift+W: the
# runway and the ground beside it), and the chase view (m).  OUTDIR/NAME.png
# for each; runs under Xvfb when no display is set.  Two folders of these from two builds can be set side by
# side with scripts/compare_pictures.py.
set -euo pipefail

picture_script=terrain-pictures.sh
picture_script_path=$0
. "$(dirname "$0")/pictures-common.sh"

shot terrain_cockpit_at_start 40 ""
shot terrain_forward_pitched_down 40 "20 keydown 16
21 keydown 0x57
22 keyup 0x57
23 keyup 16"
shot terrain_chase 120 "20 keydown 0x4D
21 keyup 0x4D"
