#!/bin/sh
# Pictures of the ATC menu, the approach clearance and the weapon camera,
# as PNGs:
#   atc_menu_empty_row.png   the ATC menu at the default start, the mouse on
#                            a row without a call: no selection frame
#   atc_menu_call_row.png    the same, the mouse on "request taxi": framed
#   atc_clearance.png        the approach program test's frame after the
#                            controller cleared the ILS 06 (world passes off)
#   weapon_camera.png        the weapon camera test's frame a second into
#                            the bomb's fall (terrain and aircraft off)
#
#   scripts/pictures_atc_weapons.sh [OUT_DIR]   (default build/pictures/atc_weapons)
#
# AV_BUILD names the build folder (default ./build); the two tests must be
# built.
set -eu
BUILD=${AV_BUILD:-$PWD/build}
OUT=${1:-$BUILD/pictures/atc_weapons}
EXE=$BUILD/simulator/aerovant
DATA=$BUILD/data
[ -x "$EXE" ] || { echo "no simulator at $EXE: build first" >&2; exit 1; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

to_png() {   # BMP or PPM in, PNG out
  python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib
raw = open(sys.argv[1], 'rb').read()
if raw[:2] == b'BM':
    at = struct.unpack_from('<I', raw, 10)[0]
    w, h = struct.unpack_from('<ii', raw, 18)
    stride = (w * 3 + 3) // 4 * 4
    rows = []
    for y in range(abs(h)):
        src = h - 1 - y if h > 0 else y
        r = raw[at + src * stride: at + src * stride + w * 3]
        rows.append(bytes(b for i in range(0, len(r), 3) for b in (r[i + 2], r[i + 1], r[i])))
else:
    head = raw.split(b'\n', 1)
    _, w, h, _ = head[0].split()
    w, h = int(w), int(h)
    rows = [head[1][y * w * 3:(y + 1) * w * 3] for y in range(h)]
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, abs(h), 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(b''.join(b'\0' + r for r in rows), 9)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
EOF
  echo "$2"
}

# The ATC menu: Return opens it at frame 40; the mouse rests on row 5
# (no call at the start) or row 10 ("request taxi").
menu_case() {
  name=$1 y=$2
  dir=$WORK/$name
  mkdir -p "$dir/data" "$dir/prefs"
  for e in "$DATA"/*; do [ -d "$e" ] && ln -s "$e" "$dir/data/"; done
  printf '30 move 300 %s\n40 keydown 0x0D\n41 keyup 0x0D\n' "$y" > "$dir/events.txt"
  AV_LAST_FRAME_SHOT=1 ALSOFT_DRIVERS=null "$EXE" --data "$dir/data" --prefs "$dir/prefs" \
    --frames 60 --fixed-dt 0.02 --events "$dir/events.txt" >/dev/null 2>&1 </dev/null || true
  if [ -f "$dir/data/screenshot_0.BMP" ]; then to_png "$dir/data/screenshot_0.BMP" "$OUT/$name.png"
  else echo "$name: no picture" >&2; fi
}
menu_case atc_menu_empty_row 680
menu_case atc_menu_call_row 630

for t in test_DO_ATC_approach_program test_SCN_START_weapon_program; do
  AV_PICTURES_DIR=$WORK ALSOFT_DRIVERS=null "$BUILD/tests/$t" >/dev/null 2>&1 || echo "$t failed" >&2
done
for p in atc_clearance weapon_camera; do
  if [ -f "$WORK/$p.ppm" ]; then to_png "$WORK/$p.ppm" "$OUT/$p.png"; else echo "$p: no picture" >&2; fi
done
