#!/usr/bin/env bash
# trimmed_start_pictures.sh OUTDIR -- a start in the air on the default
# data: the default airliner is put on the carrier approach (Location >
# Special Starts > Carrier Approach, clicked through the menus by a script
# of events) and flown with nobody at the controls.  Writes OUTDIR/NAME.png:
#   carrier_approach_start   the first frames after the start
#   carrier_approach_60s     a minute later, still level on its heading
#   floatplane_platform_start  the floatplane on the oil platform approach
#   floatplane_platform_60s    a minute later, wings level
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

# The floatplane in the default aircraft's place: a program folder whose
# default aircraft files are links to the floatplane's.
float_data=$work/float_data
link_data "$float_data" Aircraft
airliner="$float_data/Aircraft/Heavy Metal/Airliner 400"
mkdir -p "$airliner"
for f in "$build/data/Aircraft/General Aviation/Floatplane"/Floatplane*; do
  n=${f##*/}
  ln -s "$f" "$airliner/Airliner-400${n#Floatplane}"
done
platform=${carrier//278 487/278 451}
data=$float_data
shot floatplane_platform_start 45 "$platform" 0.02
shot floatplane_platform_60s 3035 "$platform" 0.02
