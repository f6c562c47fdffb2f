#!/bin/bash
# model-pictures.sh OUTDIR -- every default aircraft seen from outside.
#
# For each aircraft of the built fleet the simulator flies a short
# unattended run of the default start with the aircraft in the default
# airliner's place (its file and pictures under the airliner's names,
# which a fresh start loads), turns to the circling view with its key
# ("m") and keeps the last frame, taken once the camera has eased out to
# its circling distance (a few seconds; earlier it is still close in, inside
# a long aircraft's tail): OUTDIR/NAME_orbit.png.
#
# Needs a built tree (AV_BUILD, default ./build) and an X display; without
# one it runs itself under xvfb-run.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${AV_BUILD:-$root/build}
exe=$build/simulator/aerovant
data=$build/data
out=$1
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ -x "$exe" ] || { echo "no simulator at $exe: build first" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$out"
fi

default_stem="Aircraft/Heavy Metal/Airliner 400/Airliner-400"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
find "$data/Aircraft" -name '*.acf' -print0 | sort -z | while IFS= read -r -d '' acf; do
  stem=${acf%.acf}
  name=$(basename "$stem" | tr ' ' '_')
  run=$tmp/$name
  mkdir -p "$run/data" "$run/prefs"
  for e in "$data"/*/; do
    e=${e%/}
    [ "$(basename "$e")" = Aircraft ] || ln -s "$e" "$run/data/"
  done
  mkdir -p "$run/data/$(dirname "$default_stem")"
  for end in .acf _panel.BMP _panel_LIT.BMP _paint.BMP; do
    [ -e "$stem$end" ] && ln -s "$stem$end" "$run/data/$default_stem$end"
  done
  printf '20 keydown 0x4D\n21 keyup 0x4D\n' >"$run/keys.txt"
  if ! AV_LAST_FRAME_SHOT=1 "$exe" --data "$run/data" --prefs "$run/prefs" --frames 250 --fixed-dt 0.02 \
      --events "$run/keys.txt" >"$run/out.txt" 2>&1 </dev/null; then
    echo "$name: the run failed" >&2
    continue
  fi
  python3 - "$run/data/screenshot_0.BMP" "$out/${name}_orbit.png" <<'PY'
import struct, sys, zlib
d = open(sys.argv[1], 'rb').read()
off = struct.unpack_from('<I', d, 10)[0]
w, h = struct.unpack_from('<ii', d, 18)
row = (w * 3 + 3) // 4 * 4
raw = bytearray()
for y in range(abs(h)):
    r = off + ((h - 1 - y) if h > 0 else y) * row
    raw.append(0)
    for x in range(w):
        raw += bytes((d[r + 3 * x + 2], d[r + 3 * x + 1], d[r + 3 * x]))
def chunk(t, b):
    return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t + b) & 0xffffffff)
open(sys.argv[2], 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, abs(h), 8, 2, 0, 0, 0))
                              + chunk(b'IDAT', zlib.compress(bytes(raw), 6)) + chunk(b'IEND', b''))
PY
  echo "$out/${name}_orbit.png"
done
