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

out=${1:?usage: menu-screen-pictures.sh OUTDIR}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${AV_BUILD:-$here/build}
exe=$build/simulator/aerovant
[ -x "$exe" ] || { echo "no simulator at $exe: build first" >&2; exit 1; }
[ -d "$build/data" ] || { echo "no data tree at $build/data: build first" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ -z "${DISPLAY:-}" ] && [ -z "${AV_SCREEN_PICTURES_XVFB:-}" ]; then
  export AV_SCREEN_PICTURES_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program folder of links into the built tree: the screenshot lands in it
# without touching the build's own data.
data=$work/data
mkdir -p "$data"
for f in "$build/data"/*; do ln -s "$f" "$data/$(basename "$f")"; done

# BMP (24 bits, bottom-up, as the simulator writes it) to PNG.
bmp_to_png() {
  python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib
src, dst = sys.argv[1], sys.argv[2]
b = open(src, 'rb').read()
off = struct.unpack_from('<I', b, 10)[0]
w, h = struct.unpack_from('<ii', b, 18)
bpp = struct.unpack_from('<H', b, 28)[0]
step = bpp // 8
row = (w * step + 3) & ~3
flip = h > 0
h = abs(h)
raw = bytearray()
for y in range(h):
    r = off + row * ((h - 1 - y) if flip else y)
    raw.append(0)
    for x in range(w):
        p = r + x * step
        raw += bytes((b[p + 2], b[p + 1], b[p]))
def chunk(t, d):
    c = t + d
    return struct.pack('>I', len(d)) + c + struct.pack('>I', zlib.crc32(c) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
open(dst, 'wb').write(png)
EOF
}

# shot NAME FRAMES EVENTS: one run of FRAMES frames with the scripted
# EVENTS (one event a line, program units, y up), its last frame kept.
shot() {
  local name=$1 frames=$2 events=$3
  local prefs=$work/prefs_$name
  rm -rf "$prefs" && mkdir -p "$prefs"
  rm -f "$data"/screenshot_*
  printf '%s\n' "$events" >"$work/events.txt"
  if ! AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$prefs" --frames "$frames" --fixed-dt 0.05 \
    --events "$work/events.txt" >"$work/run.log" 2>&1; then
    echo "$name: the run failed" >&2
    cat "$work/run.log" >&2
    return 1
  fi
  local bmp
  bmp=$(ls "$data"/screenshot_* 2>/dev/null | head -1)
  [ -n "$bmp" ] || { echo "$name: no picture" >&2; return 1; }
  bmp_to_png "$bmp" "$out/$name.png"
  rm -f "$bmp"
  echo "$out/$name.png"
}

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

# Titles on the bar (7 units a character, 12 between titles, from 12):
# File, Location, Aircraft, Settings, View, Map, Special, Help.
loc=60 acf=128 settings=196 map=300 help=396
# Items are 12 units high from 750 down, a divider 2, a hidden item none.
item_y() { echo $((750 - 6 - 12 * $1 - $2)); }   # row, divider units above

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
