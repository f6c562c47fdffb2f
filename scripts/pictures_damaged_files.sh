#!/usr/bin/env bash
# Pictures of runs on the default data with a file set aside: each run's
# last frame as a PNG in OUT (default build/pictures/damaged_files), with
# the lines "Error.out" wrote about the file beside it.
#   sound.png           the default start, nothing damaged
#   neighbour_tile.png  the tile west of the start cut in half: the flight
#                       goes on and the tile is named (its square, sea now,
#                       lies beyond what the view from the runway reaches)
#   no_interface.png    the interface sheet missing: the menu bar is drawn
#                       with a plain stand-in, and the sheet is named
#   fighter_cannon.png  the fighter whose cannon file is noise: it flies
#                       with that station empty, and the file is named
# Needs a build (AV_BUILD, default build/) and xvfb-run.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${AV_BUILD:-$ROOT/build}
OUT=${1:-$BUILD/pictures/damaged_files}
EXE=$BUILD/simulator/aerovant
DATA=$BUILD/data
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# A program folder of links to the built tree, with the files named below
# it made its own copies (every folder on their way a folder of links).
own_folder() {
  local dir=$1
  shift
  mkdir -p "$dir"
  for e in "$DATA"/*/; do ln -s "${e%/}" "$dir/$(basename "$e")"; done
  local rel at part
  for rel in "$@"; do
    at=$dir
    IFS=/ read -r -a parts <<<"$rel"
    for part in "${parts[@]}"; do
      at=$at/$part
      if [ -L "$at" ]; then
        local target
        target=$(readlink "$at")
        rm "$at"
        if [ -d "$target" ]; then
          mkdir "$at"
          for e in "$target"/*; do ln -s "$e" "$at/$(basename "$e")"; done
        fi
      fi
    done
  done
}

# The last frame of an 80-frame run as NAME.png, and its lines naming FILE.
shoot() {
  local name=$1 dir=$2 file=$3
  "$EXE" --data "$dir" --prefs "$dir/prefs" --frames 3 --fixed-dt 0.05 >/dev/null 2>&1 </dev/null
  if [ -n "${FIGHTER:-}" ]; then
    python3 - "$dir/prefs/Avsuite 6 Aerovant.prf" "$dir/Aircraft/Fighters/Light Fighter/Fighter.acf" <<'EOF'
import sys
p, acf = sys.argv[1], sys.argv[2].encode()
f = bytearray(open(p, 'rb').read())
f[5:1005] = b'\0' * 1000              # rows 1 and 2: the aircraft's name and path
f[5:5 + 11] = b'Fighter.acf'
f[505:505 + len(acf)] = acf
open(p, 'wb').write(f)
EOF
  fi
  rm -f "$dir"/screenshot_*
  local status=0
  AV_LAST_FRAME_SHOT=1 ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1024x768x24" \
    "$EXE" --data "$dir" --prefs "$dir/prefs" --frames 80 --fixed-dt 0.05 >/dev/null 2>&1 </dev/null || status=$?
  local shot
  shot=$(ls "$dir"/screenshot_* 2>/dev/null | tail -1 || true)
  { echo "exit status $status"; if [ -n "$file" ]; then grep -F "$file" "$dir/Error.out" || true; fi; } >"$OUT/$name.txt"
  if [ -z "$shot" ]; then
    echo "$name: no picture (exit status $status)" >&2
    return
  fi
  python3 - "$shot" "$OUT/$name.png" <<'EOF'
import struct, sys, zlib
b = open(sys.argv[1], 'rb').read()
off, w, h = struct.unpack_from('<I', b, 10)[0], *struct.unpack_from('<ii', b, 18)
row = (3 * w + 3) // 4 * 4
raw = bytearray()
for y in range(abs(h)):
    r = b[off + (abs(h) - 1 - y if h > 0 else y) * row:][:3 * w]
    raw.append(0)
    for x in range(w):
        raw += bytes((r[3 * x + 2], r[3 * x + 1], r[3 * x]))
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, abs(h), 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
EOF
  echo "$OUT/$name.png: $(head -1 "$OUT/$name.txt")"
}

own_folder "$WORK/sound"
shoot sound "$WORK/sound" ""

tile="Resources/Earth nav data/+30-120/+34-119.env"
own_folder "$WORK/tile" "$tile"
head -c $(( $(stat -c %s "$DATA/$tile") / 2 )) "$DATA/$tile" >"$WORK/tile/$tile"
shoot neighbour_tile "$WORK/tile" "$WORK/tile/$tile"

sheet="Resources/bitmaps/general_interface.BMP"
own_folder "$WORK/sheet" "$sheet"
shoot no_interface "$WORK/sheet" "$WORK/sheet/$sheet"

cannon="Weapons/Guns/Cannon 20mm.wpn"
own_folder "$WORK/fighter" "$cannon"
python3 - "$(stat -c %s "$DATA/$cannon")" "$WORK/fighter/$cannon" <<'EOF'
import sys
n, x, out = int(sys.argv[1]), 2463534242, bytearray()
for _ in range(n):   # a fixed noise whose first byte is no header letter
    x ^= (x << 13) & 0xffffffff; x ^= x >> 17; x ^= (x << 5) & 0xffffffff
    out.append(x & 0xff)
out[0] = 0x7f
open(sys.argv[2], 'wb').write(out)
EOF
FIGHTER=1 shoot fighter_cannon "$WORK/fighter" "$WORK/fighter/$cannon"
