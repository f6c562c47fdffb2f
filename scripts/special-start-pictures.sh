#!/usr/bin/env bash
# special-start-pictures.sh OUTDIR -- the aircraft of the special starts on
# the default data, each start clicked through the menus (Location >
# Special Starts > ...) by a script of events.  Writes OUTDIR/NAME.png:
#   orbiter_panel     the shuttle's final approach: the winged orbiter's
#                     panel with its three re-entry displays
#   orbiter_chase     the same start in the chase view (m)
#   carrier_chase     the drop start in the chase view: the carrier aircraft
#                     with the user's aircraft under its wing
#   aerotow_chase     the glider aero-tow (the sailplane in the default
#                     aircraft's place) in the chase view, on the runway
#                     behind the tow plane
#   aerotow_500ft     the same tow, the brake let off, about 40 s later at
#                     some 500 ft, the tow plane ahead on the rope
# Runs under Xvfb when no display is set.
set -euo pipefail

picture_script=special-start-pictures.sh
picture_script_path=$0
. "$(dirname "$0")/pictures-common.sh"

# Location > Special Starts, then the row of the list at height Y (rows are
# 12 units from 647 down, a divider 2).
special() {
  echo "20 move $loc 759
21 press $loc 759
22 release $loc 759
25 move 110 648
26 press 110 648
27 release 110 648
30 move 278 $1
31 press 278 $1
32 release 278 $1
33 move 2 2"
}
chase="60 keydown 0x4D
61 keyup 0x4D"
final=$(special 389)    # Shuttle: Final Approach
drop=$(special 513)     # Drop from Carrier Aircraft
tow=$(special 561)      # Glider Aero-Tow

shot orbiter_panel 80 "$final" 0.02
shot orbiter_chase 120 "$final
$chase" 0.02
shot carrier_chase 120 "$drop
$chase" 0.02

# The sailplane in the default aircraft's place: a program folder whose
# default aircraft files are links to the sailplane's.
glider_data=$work/glider_data
link_data "$glider_data" Aircraft
mkdir -p "$glider_data/Aircraft"
for d in "$build/data/Aircraft"/*/; do
  d=${d%/}
  [ "${d##*/}" = "Heavy Metal" ] || ln -s "$d" "$glider_data/Aircraft/${d##*/}"
done
airliner="$glider_data/Aircraft/Heavy Metal/Airliner 400"
mkdir -p "$airliner"
for f in "$build/data/Aircraft/Gliders/Sailplane 15m"/Sailplane*; do
  n=${f##*/}
  ln -s "$f" "$airliner/Airliner-400${n#Sailplane}"
done
data=$glider_data
# The parking brake (B, with Shift) let off once the tow stands ready.
brake_off="80 keydown 16
81 keydown 0x42
82 keyup 0x42
83 keyup 16"
shot aerotow_chase 120 "$tow
$chase" 0.02
shot aerotow_500ft 2100 "$tow
$chase
$brake_off" 0.02
