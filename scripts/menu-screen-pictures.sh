#!/usr/bin/env bash
# menu-screen-pictures.sh OUTDIR -- pictures of Aerovant's screens as a user opens
# them from the menu bar on the default data: every settings screen, the
# date-and-time screen, the 3-D terrain view, the globe and the local map,
# and the Location menu with its VFR-approach submenus open.  Each run
# starts the simulator on the built data tree (build/data, or
# $AV_BUILD/data) with a preference folder of its own, clicks the menu
# title and item, and keeps its last frame (AV_LAST_FRAME_SHOT) as
# OUTDIR/NAME.png.  Runs under Xvfb when no display is set.
set -euo pipefail

. "$(dirname "$0")/pictures-common.sh"

# open_item NAME TITLE_X ITEM_Y [FRAMES]: the menu whose title lies at
# TITLE_X on the bar, then its item at ITEM_Y.
open_item() {
  local name=$1 tx=$2 iy=$3 frames=${4:-40}
  shot "$name" "$frames" "10 move $tx 759
11 press $tx 759
12 release $tx 759
15 move $((tx + 20)) $iy
16 press $((tx + 20)) $iy
17 release $((tx + 20)) $iy
18 move 2 2"
}

open_item airport $loc "$(item_y 0 0)"
open_item weight_and_fuel $acf "$(item_y 0 0)"
open_item data_output $settings "$(item_y 0 0)"
open_item network $settings "$(item_y 1 0)"
open_item rendering $settings "$(item_y 2 0)"
open_item joystick_axes $settings "$(item_y 3 0)"
open_item equipment $settings "$(item_y 4 0)"
open_item joystick_centres $settings "$(item_y 5 0)"
open_item date_and_time $settings "$(item_y 6 0)"
open_item space $settings "$(item_y 7 0)"
open_item weather $settings "$(item_y 8 0)"
open_item waves $settings "$(item_y 9 0)"
open_item failure_rate $settings "$(item_y 10 2)"
open_item failures_1 $settings "$(item_y 11 2)"
open_item failures_2 $settings "$(item_y 12 2)"
open_item failures_3 $settings "$(item_y 13 2)"
open_item failures_4 $settings "$(item_y 14 2)"
open_item failures_5 $settings "$(item_y 15 2)"
open_item sound $settings "$(item_y 16 4)"
open_item operations_and_warnings $settings "$(item_y 17 4)"
open_item quick_flight $settings "$(item_y 18 4)"
open_item local_map $map "$(item_y 0 0)"
open_item terrain_view_3d $map "$(item_y 6 2)" 120
open_item world_globe $map "$(item_y 7 2)" 60
open_item data_graph $map "$(item_y 8 2)"
open_item logbook $map "$(item_y 9 2)"
open_item credits $help "$(item_y 1 0)"

# The Location menu with its VFR-approach list open and, beside it, the
# runways of the list's first airport.
vfr_y=$(item_y 3 0)
shot location_vfr_submenus 40 "10 move $loc 759
11 press $loc 759
12 release $loc 759
15 move $((loc + 20)) $vfr_y
16 press $((loc + 20)) $vfr_y
17 release $((loc + 20)) $vfr_y
20 move 300 $vfr_y
21 press 300 $vfr_y
22 release 300 $vfr_y
25 move 300 $vfr_y"

# A click on the local map places the aircraft in the air over the clicked
# point: 1,000 ft above the ground there at its approach speed; the picture
# is of the flight two seconds later.
map_y=$(item_y 0 0)
shot map_placement_in_air 75 "10 move $map 759
11 press $map 759
12 release $map 759
15 move $((map + 20)) $map_y
16 press $((map + 20)) $map_y
17 release $((map + 20)) $map_y
30 move 400 300
31 press 400 300
32 release 400 300
33 move 2 2"
