#!/usr/bin/env bash
# Pictures of every default aircraft's panel: for each aircraft of the built
# fleet, a run of the simulator from the default start at the field's noon
# in the forward cockpit view, its last frame saved as
# OUTDIR/<aircraft>_rest.png; and a second run with the sample attitude
# plugin holding it at 10 degrees nose up and 30 degrees right bank, saved
# as OUTDIR/<aircraft>_held.png.
#
# Usage: scripts/panel-pictures.sh OUTDIR
# The build (AV_BUILD, default build/) must be made with the tests, which
# build the attitude plugin.  Runs under Xvfb when no display is set.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${AV_BUILD:-$ROOT/build}
DATA=$BUILD/data
EXE=$BUILD/simulator/aerovant
PLUGIN=$BUILD/tests/plugins/attitude.avp
FRAMES=${AV_PICTURE_FRAMES:-230}
for need in "$EXE" "$DATA/Aircraft" "$DATA/Resources/plugins/AVLM.so" "$PLUGIN"; do
  if [ ! -e "$need" ]; then
    echo "$need is missing: build with scripts/setup.sh and -DAV_BUILD_TESTS=ON first" >&2
    exit 1
  fi
done
mkdir -p "$1"
OUT=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# BMP (24-bit, rows bottom first) to PNG, with the standard library only.
bmp_to_png() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
d = open(sys.argv[1], 'rb').read()
off = struct.unpack_from('<I', d, 10)[0]
w, h = struct.unpack_from('<ii', d, 18)
row = (3 * w + 3) & ~3
raw = bytearray()
for y in range(abs(h) - 1, -1, -1) if h > 0 else range(-h):
    r = d[off + y * row: off + y * row + 3 * w]
    line = bytearray(3 * w)
    line[0::3], line[1::3], line[2::3] = r[2::3], r[1::3], r[0::3]
    raw += b'\0' + line
def chunk(t, b):
    return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t + b) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, abs(h), 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(bytes(raw), 6)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
PY
}

# One program folder of the built tree for the whole run, the plugin
# manager in its plugins folder; the attitude plugin goes in for the held
# runs only.
DIR=$WORK/data
mkdir -p "$DIR/Resources/plugins" "$WORK/prefs"
for e in "$DATA"/*/; do
  e=${e%/}
  [ "$(basename "$e")" = Resources ] || ln -s "$e" "$DIR/"
done
for e in "$DATA"/Resources/*/; do
  e=${e%/}
  [ "$(basename "$e")" = plugins ] || ln -s "$e" "$DIR/Resources/"
done
cp "$DATA"/Resources/plugins/*.so "$DIR/Resources/plugins/"

run() {
  local frames=$1
  local cmd=(env AV_LAST_FRAME_SHOT=1 ALSOFT_DRIVERS=null AV_HOLD_PITCH=10 AV_HOLD_ROLL=30 "$EXE" --data "$DIR"
             --prefs "$WORK/prefs" --frames "$frames" --fixed-dt 0.02)
  if [ -n "${DISPLAY:-}" ]; then "${cmd[@]}"; else xvfb-run -a -s "-screen 0 1024x768x24" "${cmd[@]}"; fi
}

# A first short run writes the general preference file; each aircraft is
# then named in it as the user's, with the simulated clock at the default
# field's noon so the panel is seen by day.
run 3 >"$WORK/first.log" 2>&1 || { cat "$WORK/first.log" "$DIR/Error.out" >&2; exit 1; }
PRF="$WORK/prefs/Avsuite 6 Aerovant.prf"
cp "$PRF" "$WORK/general.prf"
name_aircraft() {
  python3 - "$WORK/general.prf" "$PRF" "$1" <<'PY'
import os, struct, sys
rows = [500, 500, 5, 4, 4, 4, 4]
at = [5]
for r in rows: at.append(at[-1] + r)
f = bytearray(open(sys.argv[1], 'rb').read())
path = sys.argv[3].encode()
name = os.path.basename(sys.argv[3]).encode()
f[at[0]:at[2]] = bytes(1000)
f[at[0]:at[0] + len(name)] = name
f[at[1]:at[1] + len(path)] = path
f[at[3]:at[3] + 4] = struct.pack('<i', 0)                                   # the simulated clock
f[at[6]:at[6] + 4] = struct.pack('<f', (12 + 117.235 / 15) * 3600)          # zulu of the field's noon
open(sys.argv[2], 'wb').write(bytes(f))
PY
}

status=0
while IFS= read -r acf; do
  rel=${acf#"$DATA/"}
  name=$(basename "$acf" .acf | tr ' ' '_')
  for kind in rest held; do
    rm -f "$DIR/Resources/plugins/attitude.avp" "$DIR/screenshot_0.BMP"
    [ $kind = held ] && cp "$PLUGIN" "$DIR/Resources/plugins/"
    name_aircraft "$DIR/$rel"
    if run "$FRAMES" >"$WORK/$name-$kind.log" 2>&1 && [ -f "$DIR/screenshot_0.BMP" ]; then
      bmp_to_png "$DIR/screenshot_0.BMP" "$OUT/${name}_$kind.png"
      echo "$OUT/${name}_$kind.png"
    else
      echo "$rel ($kind): the run failed; its log and Error.out follow" >&2
      cat "$WORK/$name-$kind.log" "$DIR/Error.out" >&2 2>/dev/null || true
      status=1
    fi
  done
done < <(find "$DATA/Aircraft" -name '*.acf' | sort)
exit $status
