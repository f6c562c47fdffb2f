#!/bin/bash
# Pictures of a start in the air on the default data: the default airliner
# is put on the carrier approach (Location > Special Starts > Carrier
# Approach, clicked through the menus by a script of events) and flown with
# nobody at the controls.  Writes into OUT (default ./trimmed_start_pictures):
#   carrier_approach_start.png   the first frames after the start
#   carrier_approach_60s.png     a minute later, still level on its heading
# Usage: scripts/trimmed_start_pictures.sh [BUILD_DIR] [OUT]
set -euo pipefail
BUILD=${1:-$(dirname "$0")/../build}
OUT=${2:-trimmed_start_pictures}
BUILD=$(cd "$BUILD" && pwd)
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The menu bar's Location title, its Special Starts item and that list's
# Carrier Approach, in program units from the bottom left of the window.
cat > "$WORK/events.txt" <<'EOF'
20 move 78 759
21 press 78 759
22 release 78 759
25 move 110 648
26 press 110 648
27 release 110 648
30 move 120 488
31 press 120 488
32 release 120 488
EOF

shot() {   # frames, picture name
  rm -rf "$WORK/data" "$WORK/prefs"
  cp -rs "$BUILD/data" "$WORK/data"
  mkdir -p "$WORK/prefs"
  AV_LAST_FRAME_SHOT=1 ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1024x768x24" \
    "$BUILD/simulator/aerovant" --data "$WORK/data" --prefs "$WORK/prefs" --frames "$1" \
    --fixed-dt 0.02 --events "$WORK/events.txt" >/dev/null 2>&1 </dev/null
  python3 - "$WORK/data/screenshot_0.BMP" "$OUT/$2" <<'PY'
import struct, sys, zlib
b = open(sys.argv[1], 'rb').read()
off = struct.unpack_from('<I', b, 10)[0]
w, h = struct.unpack_from('<ii', b, 18)
n = struct.unpack_from('<H', b, 28)[0] // 8
stride = (w * n + 3) & ~3
rows = []
for y in range(abs(h)):
    r = b[off + (abs(h) - 1 - y if h > 0 else y) * stride:][:w * n]
    rows.append(b'\0' + bytes(c for x in range(w) for c in (r[x*n+2], r[x*n+1], r[x*n])))
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' +
    chunk(b'IHDR', struct.pack('>IIBBBBB', w, abs(h), 8, 2, 0, 0, 0)) +
    chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b''))
PY
  echo "$OUT/$2"
}

shot 45 carrier_approach_start.png
shot 3032 carrier_approach_60s.png
