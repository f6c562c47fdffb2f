#!/usr/bin/env bash
# Pictures of the sun over San Bernardino (34.1 N) on 17 December, day 346
# of the simulator's 360-day year, on the default data:
#   noon_december.png      12:00 local, runway 06: the day sky and light of
#                          the 32.5-degree sun of that noon
#   sun_1600_runway24.png  16:00 local, lined up on runway 24 (south-west):
#                          the sun's disc low ahead, about 7 degrees up
#   dusk_1700.png          17:00 local: the sun 3.5 degrees below the
#                          horizon, dusk colours and the night lights on
#   moon_0400_runway24.png 04:00 local on runway 24: the moon low ahead in
#                          the west-south-west, about 9 degrees up, in its
#                          phase picture (gibbous: 133 degrees from the sun)
# and notes.txt with the sun and moon elevations worked out for each run.
# Usage: scripts/shots_sun_and_moon.sh [OUT_FOLDER]  (default shots/sun_and_moon)
set -euo pipefail
picture_default_out=$(cd "$(dirname "$0")/.." && pwd)/shots/sun_and_moon
picture_data_skip=Output
. "$(dirname "$0")/pictures-common.sh"
prefs=$work/prefs
mkdir -p "$data/Output/logbooks" "$prefs"
notes=$out/notes.txt
: >"$notes"
"$exe" --data "$data" --prefs "$prefs" --frames 3 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null
cp "$prefs/Avsuite 6 Aerovant.prf" "$work/base.prf"

# One run from the base settings at ZULU seconds, runway direction BACK
# (0 runway 06, 1 runway 24), its last frame as NAME.
shot() {
  local name=$1 zulu=$2 back=$3
  python3 - "$work/base.prf" "$prefs/Avsuite 6 Aerovant.prf" "$zulu" "$back" <<'PY'
import struct, sys
b = bytearray(open(sys.argv[1], "rb").read())
# Byte offsets of rows 4, 6, 7, 8 and 11 (after the 5-byte header, rows 1-3
# take 500, 500 and 5 bytes, rows 4-10 four bytes each).
at = {4: 1010, 6: 1018, 7: 1022, 8: 1026, 11: 1038}
struct.pack_into("<i", b, at[4], 0)                    # the simulated clock
struct.pack_into("<i", b, at[6], int(sys.argv[4]))    # runway direction
struct.pack_into("<f", b, at[7], float(sys.argv[3]))  # universal time, s
struct.pack_into("<i", b, at[8], 346)                 # 17 December
struct.pack_into("<f", b, at[11] + 24, 40000.0)       # 40 km visibility
open(sys.argv[2], "wb").write(b)
PY
  rm -f "$data"/screenshot_*.BMP
  AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$prefs" --frames 40 --fixed-dt 0.02 >/dev/null 2>&1 </dev/null
  bmp_to_png "$data"/screenshot_0.BMP "$out/$name"
  python3 - "$zulu" "$name" >>"$notes" <<'PY'
import math, sys
zulu, name = float(sys.argv[1]), sys.argv[2]
lat, lon = 34.1, -117.24
h = (zulu / 3600 + lon / 15) % 24
d = (346 - 262) % 360
dec = math.radians(-23.5 * math.sin(2 * math.pi * d / 360))
H = math.radians((h - 12) * 15)
p = math.radians(lat)
e = math.degrees(math.asin(math.sin(p) * math.sin(dec) + math.cos(p) * math.cos(dec) * math.cos(H)))
em = math.degrees(math.asin(math.sin(p) * math.sin(dec) + math.cos(p) * math.cos(dec) * math.cos(H + math.pi)))
print("%s: local solar hour %.2f, sun elevation %.1f deg, moon %.1f deg" % (name, h, e, em))
PY
}
shot noon_december.png 72000 0
shot sun_1600_runway24.png 0 1
shot dusk_1700.png 3600 0
shot moon_0400_runway24.png 43200 1
cat "$notes"
