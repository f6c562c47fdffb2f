#!/usr/bin/env bash
# Pictures of the details a pilot meets, each from a run of the simulator
# on the default data, its last frame kept as OUTDIR/NAME.png:
#   panel_<aircraft>.png   each default aircraft's panel at the field's noon
#                          (the dials' numerals, the altimeter, the
#                          tanker's plate, the weapon television)
#   clock.png              the date-and-time screen tracking the system
#                          clock on a machine kept in universal time
#   sun_<window>.png       the sun low ahead on runway 24, 16:00 on
#                          17 December, in windows of three shapes
#   moon_<window>.png      the full moon low ahead at the equinox, 05:00
#   movie_save.png         the movie save dialog with a typed name
#   movie_open.png         the open dialog listing the movie saved as "mv1"
#   replay_atc.png         a replay with the ATC box up: the bar below it
#   logbook.png            the logbook screen with one entry
#   weight_fuel.png        Weight and Fuel with its hours of fuel captioned
#   quick_flight.png       the quick-flight screen and its aircraft preview
#   rain_cockpit.png       heavy rain, forward view: streaks on the glass
#   rain_chase.png         the same rain from the chase view: none
#   map_edge.png           the map after a placement near the region's edge
# Usage: scripts/pilot-details-pictures.sh [OUTDIR] (default shots/pilot_details)
# AV_PICTURES_ONLY=NAME makes one group only (panels, clock, sky, files,
# screens, rain, map).
set -euo pipefail
picture_default_out=$(cd "$(dirname "$0")/.." && pwd)/shots/pilot_details
# The movies, logbooks and situations go to a folder of the run's own.
picture_data_skip=Output
. "$(dirname "$0")/pictures-common.sh"
mkdir -p "$data/Output/movies" "$data/Output/logbooks" "$data/Output/situations" "$data/Output/FMS plans"
prefs=$work/prefs
mkdir -p "$prefs"
export TZ=UTC
"$exe" --data "$data" --prefs "$prefs" --frames 3 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null
PRF="$prefs/Avsuite 6 Aerovant.prf"
cp "$PRF" "$work/general.prf"

# set_rows FIELD... : changes fields of the general preferences, each
# ROW:OFFSET:TYPE:VALUE (TYPE i, f, or s for a text that fills its row;
# rows 1-3 take 500, 500 and 5 bytes after the 5-byte header, rows 4-10
# four bytes, row 11 28, row 12 8, row 13 16).
set_rows() {
  python3 - "$PRF" "$@" <<'PY'
import struct, sys
sizes = [500, 500, 5, 4, 4, 4, 4, 4, 4, 4, 28, 8, 16]
at = [5]
for n in sizes: at.append(at[-1] + n)
f = bytearray(open(sys.argv[1], 'rb').read())
for field in sys.argv[2:]:
    row, off, kind, value = field.split(':', 3)
    pos = at[int(row) - 1] + int(off)
    if kind == 's':
        f[pos:at[int(row)]] = value.encode().ljust(at[int(row)] - pos, b'\0')
    else:
        struct.pack_into('<' + kind, f, pos, int(value) if kind == 'i' else float(value))
open(sys.argv[1], 'wb').write(bytes(f))
PY
}

# run NAME FRAMES [EVENTS] [OPTIONS]: a run with the preferences as they
# stand.
run() {
  local name=$1 frames=$2 events=${3:-} options=${4:-}
  rm -f "$data"/screenshot_*
  printf '%s\n' "$events" >"$work/events.txt"
  # shellcheck disable=SC2086
  AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$prefs" --frames "$frames" --fixed-dt 0.02 \
    --events "$work/events.txt" $options >"$work/run.log" 2>&1 </dev/null || { cat "$work/run.log" >&2; return 1; }
  last_frame "$data" "$name"
}

# menu TITLE_X ROW DIVIDERS FRAME: clicks that pick a menu item from FRAME
# on (titles from 12 across, items 12 units a row from 744 down, 2 more at
# each divider above the item).
menu() {
  local x=$1 y=$((744 - 12 * $2 - 2 * $3)) f=$4
  printf '%s\n' "$f move $x 759" "$((f + 1)) press $x 759" "$((f + 2)) release $x 759" \
    "$((f + 3)) move $((x + 20)) $y" "$((f + 4)) press $((x + 20)) $y" "$((f + 5)) release $((x + 20)) $y"
}
# key VK FRAME: one key press.
key() { printf '%s\n' "$2 keydown $1" "$(($2 + 1)) keyup $1"; }
only() { [ -z "${AV_PICTURES_ONLY:-}" ] || [ "$AV_PICTURES_ONLY" = "$1" ]; }
# prefs_for ACF [ZULU]: the general preferences with ACF (below the data
# tree) as the user's aircraft and the simulated clock at ZULU seconds
# (default the field's noon).
prefs_for() {
  cp "$work/general.prf" "$PRF"
  set_rows "1:0:s:$(basename "$1")" "2:0:s:$data/$1" 4:0:i:0 "7:0:f:${2:-$noon}"
}
airliner="Aircraft/Heavy Metal/Airliner 400/Airliner-400.acf"
noon=$(( (12 * 3600) + 117235 * 240 / 1000 ))

if only panels; then
  while IFS= read -r acf; do
    rel=${acf#"$data/"}
    prefs_for "$rel"
    run "panel_$(basename "$acf" .acf | tr ' ' '_')" 60
  done < <(find -L "$data/Aircraft" -name '*.acf' | sort)
fi

if only clock; then
  # Tracking the system clock (row 4), the date-and-time screen (Settings,
  # row 6) shows the field's local time eight hours behind universal time.
  prefs_for "$airliner"
  set_rows 4:0:i:1
  run clock 30 "$(menu 196 6 0 5)"
fi

if only sky; then
  for window in 1024x768 1024x480 800x600; do
    prefs_for "$airliner" 0
    set_rows 6:0:i:1 8:0:i:346 11:24:f:40000
    run "sun_$window" 40 "" "--window $window"
    prefs_for "$airliner" 46800
    set_rows 6:0:i:1 8:0:i:262 11:24:f:40000
    run "moon_$window" 40 "" "--window $window"
  done
fi

if only files; then
  # File > Save Movie, the name rubbed out and "mv1" typed; then a second
  # run opens File > Open Movie.
  prefs_for "$airliner"
  rm -f "$data/Output/movies"/*
  events="$(menu 12 3 3 20)"
  for k in $(seq 30 49); do events="$events
$k keydown 8"; done
  events="$events
$(key 77 52)
$(key 86 54)
$(key 49 56)"
  run movie_save 60 "$events"
  printf '%s\n' "$events" "62 keydown 13" "63 keyup 13" >"$work/save.txt"
  AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$prefs" --frames 80 --fixed-dt 0.02 \
    --events "$work/save.txt" >"$work/run.log" 2>&1 </dev/null || cat "$work/run.log" >&2
  rm -f "$data"/screenshot_*
  ls "$data/Output/movies"
  run movie_open 40 "$(menu 12 4 3 20)"
fi

if only screens; then
  prefs_for "$airliner"
  # Two seconds of flight, Q (shift q) for the replay, Return for the ATC box.
  run replay_atc 140 "100 keydown 16
101 keydown 81
102 keyup 81
103 keyup 16
$(key 13 110)"
  # The logbook (Map, row 9 under one divider), Weight and Fuel (Aircraft,
  # row 0) and the quick-flight screen (Settings, row 18 under two).
  run logbook 30 "$(menu 300 9 1 5)"
  run weight_fuel 30 "$(menu 128 0 0 5)"
  run quick_flight 30 "$(menu 196 18 2 5)"
fi

if only rain; then
  # Rain and thunderstorms (row 11) under an overcast layer (row 12) above
  # the field, at speed down the runway: the forward view, then the chase
  # view (key m).
  prefs_for "$airliner"
  set_rows 11:8:f:1 11:12:f:0.5 12:0:i:4 13:0:f:2000 13:8:f:900
  run rain_cockpit 80
  run rain_chase 80 "$(key 77 10)"
fi

if only map; then
  # The local map (Map, row 0), a click near its eastern edge that places
  # the aircraft there (the region follows it east, past the squares the
  # default data has tiles for), and the map again.
  prefs_for "$airliner"
  run map_edge 120 "$(menu 300 0 0 5)
20 move 840 380
21 press 840 380
22 release 840 380
$(menu 300 0 0 90)"
fi
