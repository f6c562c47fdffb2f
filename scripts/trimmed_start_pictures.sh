#!/usr/bin/env bash
# trimmed_start_pictures.sh OUTDIR -- a start in the air on the default
# data: the default airliner is put on the carrier approach (Location >
# Special Starts > Carrier Approach, clicked through the menus by a script
# of events) and flown with nobody at the controls.  Writes OUTDIR/NAME.png:
#   carrier_approach_start   the first frames after the start
#   carrier_approach_60s     a minute later, still level on its heading
# Runs under Xvfb when no display is set.
set -euo pipefail

picture_script=trimmed_start_pictures.sh
picture_script_path=$0
. "$(dirname "$0")/pictures-common.sh"

# The menu bar's Location title, its Special Starts item, and in the list
# that opens beside it, Carrier Approach (program units, y up).
carrier="20 move $loc 759
21 press $loc 759
22 release $loc 759
25 move 110 648
26 press 110 648
27 release 110 648
30 move 278 487
31 press 278 487
32 release 278 487
33 move 2 2"

shot carrier_approach_start 45 "$carrier" 0.02
shot carrier_approach_60s 3035 "$carrier" 0.02
