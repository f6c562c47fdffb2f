#!/bin/sh
# Pictures of the views at the default start (at rest on San Bernardino's
# runway 06): the simulator runs unattended on the built data tree, the
# scripted keys of the keys file pick the view, and the last frame of each
# run is kept as a PNG.
#
#   scripts/pictures_views.sh [OUT_DIR]      (default build/pictures/views)
#
# AV_BUILD names the build folder (default ./build).
set -eu
BUILD=${AV_BUILD:-$PWD/build}
OUT=${1:-$BUILD/pictures/views}
EXE=$BUILD/simulator/aerovant
DATA=$BUILD/data
[ -x "$EXE" ] || { echo "no simulator at $EXE: build first" >&2; exit 1; }
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# name, frames, events (virtual keys: Shift 0x10, letters by their capital)
# forward         view 600, the start
# forward_down4   W: view 601, 4 degrees down
# left_90         r twice: views 604 then 606, 90 degrees left
# right_135       R three times: 605, 607, 609, 135 degrees right
# rear            l: view 610
# tower           e: view 614, the eye eased to the field's tower
# chase           m: view 617
run_case() {
  name=$1 frames=$2 events=$3
  dir=$WORK/$name
  mkdir -p "$dir/data" "$dir/prefs"
  for e in "$DATA"/*; do [ -d "$e" ] && ln -s "$e" "$dir/data/"; done
  printf '%b' "$events" > "$dir/events.txt"
  AV_LAST_FRAME_SHOT=1 ALSOFT_DRIVERS=null "$EXE" --data "$dir/data" --prefs "$dir/prefs" \
    --frames "$frames" --fixed-dt 0.02 --events "$dir/events.txt" >/dev/null 2>&1 </dev/null || true
  if [ ! -f "$dir/data/screenshot_0.BMP" ]; then
    echo "$name: no picture (see $dir/data/Error.out)" >&2
    return 0
  fi
  python3 - "$dir/data/screenshot_0.BMP" "$OUT/$name.png" <<'EOF'
import struct, sys, zlib
bmp = open(sys.argv[1], 'rb').read()
at = struct.unpack_from('<I', bmp, 10)[0]
w, h = struct.unpack_from('<ii', bmp, 18)
stride = (w * 3 + 3) // 4 * 4
rows = []
for y in range(abs(h)):
    src = h - 1 - y if h > 0 else y
    r = bmp[at + src * stride: at + src * stride + w * 3]
    rows.append(b'\0' + bytes(b for i in range(0, len(r), 3) for b in (r[i + 2], r[i + 1], r[i])))
def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, abs(h), 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
EOF
  echo "$OUT/$name.png"
}

run_case forward 60 ''
run_case forward_down4 60 '20 keydown 16\n21 keydown 0x57\n22 keyup 0x57\n23 keyup 16\n'
run_case left_90 60 '20 keydown 0x52\n21 keyup 0x52\n30 keydown 0x52\n31 keyup 0x52\n'
run_case right_135 70 '20 keydown 16\n21 keydown 0x52\n22 keyup 0x52\n30 keydown 0x52\n31 keyup 0x52\n40 keydown 0x52\n41 keyup 0x52\n42 keyup 16\n'
run_case rear 60 '20 keydown 0x4C\n21 keyup 0x4C\n'
run_case tower 350 '20 keydown 0x45\n21 keyup 0x45\n'
run_case chase 300 '20 keydown 0x4D\n21 keyup 0x4D\n'
