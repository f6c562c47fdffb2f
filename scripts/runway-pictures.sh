#!/usr/bin/env bash
# runway-pictures.sh OUTDIR -- the default airport's runway as a user sees
# it at the default start, at noon under the default weather: ahead from
# the cockpit and in the forward view pitched down (Shift+W), both over the
# panel, where the numbers, the touchdown stretch and its tyre marks lie.
# OUTDIR/NAME.png for each; runs under Xvfb when no display is set.
set -euo pipefail

picture_script=runway-pictures.sh
picture_script_path=$0
. "$(dirname "$0")/pictures-common.sh"

noon="$noon
16 move 2 2"

shot runway_from_the_cockpit_at_noon 40 "$noon"
shot runway_ahead_pitched_down_at_noon 40 "$noon
20 keydown 16
21 keydown 0x57
22 keyup 0x57
23 keyup 16"
