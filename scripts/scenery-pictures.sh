#!/usr/bin/env bash
# scenery-pictures.sh OUTDIR -- pictures of the default region as a user
# sees it, at noon: the field from the runway at the default start, and,
# each placed by a click on the local map (1,000 ft above the ground
# there), the town by the field, the mountain forests north of it, the
# desert to the north-east and the coast; then the bad-weather overcast
# from the runway and from above it (the map's altitude field raised by
# 10,000 ft first); and the sea off the coast at dusk, twice a quarter of
# a second apart, so that the swell's move shows.  OUTDIR/NAME.png for
# each; runs under Xvfb when no display is set.
set -euo pipefail

picture_script=scenery-pictures.sh
picture_script_path=$0
. "$(dirname "$0")/pictures-common.sh"

# Dusk: the same knob dragged 64 units right of noon (an hour is 250 / 24
# units of the slider), about ten past six in the evening, the sun on the
# horizon at the default date.  After the map's click the water and the
# forest are seen in the forward view pitched down (Shift+W).
look_down="40 keydown 16
41 keydown 0x57
42 keyup 0x57
43 keyup 16"
dusk="${noon//512 439/576 439}
$look_down"

# The local map (Map menu, first item) from frame 20, a click at X Y on it
# at frame 30; the picture FRAMES (75 unless given) frames into the run,
# at the time of day of the TIME events (noon unless given).
from_map() {
  local name=$1 x=$2 y=$3 frames=${4:-75} time=${5:-$noon}
  shot "$name" "$frames" "$time
20 move $map 759
21 press $map 759
22 release $map 759
24 move $((map + 20)) $(item_y 0 0)
25 press $((map + 20)) $(item_y 0 0)
26 release $((map + 20)) $(item_y 0 0)
29 move $x $y
30 press $x $y
31 release $x $y
32 move 2 2"
}

# The bad-weather reset: Special menu, its "Reset: Bad Weather" item.
bad_weather="16 move $special 759
17 press $special 759
18 release $special 759
19 move $((special + 20)) $(item_y 8 4)
20 press $((special + 20)) $(item_y 8 4)
21 release $((special + 20)) $(item_y 8 4)"

shot field_from_the_runway 40 "$noon
16 move 2 2"
from_map town_by_the_field 537 405
from_map mountain_forest 330 478 75 "$noon
$look_down"
from_map desert 700 518
from_map coast 150 268
from_map water_at_dusk 150 268 75 "$dusk"
from_map water_at_dusk_a_quarter_second_later 150 268 80 "$dusk"
shot overcast_from_below 60 "$noon
$bad_weather
22 move 2 2"
# From above: the map's altitude field (its second digit's upper half, at
# 920, 646) steps up 10,000 ft before the click over the field.
shot overcast_from_above 80 "$noon
$bad_weather
30 move $map 759
31 press $map 759
32 release $map 759
34 move $((map + 20)) $(item_y 0 0)
35 press $((map + 20)) $(item_y 0 0)
36 release $((map + 20)) $(item_y 0 0)
39 move 920 646
40 press 920 646
41 release 920 646
44 move 527 405
45 press 527 405
46 release 527 405
47 move 2 2"
