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
picture_default_out=${AV_BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build}/pictures/damaged_files
. "$(dirname "$0")/pictures-common.sh"
DATA=$build/data

# A program folder of links to the built tree, with the files named below
# it made its own copies (every folder on their way a folder of links).
own_folder() {
  local dir=$1
  shift
  link_data "$dir"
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
  "$exe" --data "$dir" --prefs "$dir/prefs" --frames 3 --fixed-dt 0.05 >/dev/null 2>&1 </dev/null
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
  AV_LAST_FRAME_SHOT=1 "$exe" --data "$dir" --prefs "$dir/prefs" --frames 80 --fixed-dt 0.05 \
    >/dev/null 2>&1 </dev/null || status=$?
  local shot
  shot=$(ls "$dir"/screenshot_* 2>/dev/null | tail -1 || true)
  { echo "exit status $status"; if [ -n "$file" ]; then grep -F "$file" "$dir/Error.out" || true; fi; } >"$out/$name.txt"
  if [ -z "$shot" ]; then
    echo "$name: no picture (exit status $status)" >&2
    return
  fi
  bmp_to_png "$shot" "$out/$name.png"
  echo "$out/$name.png: $(head -1 "$out/$name.txt")"
}

own_folder "$work/sound"
shoot sound "$work/sound" ""

tile="Resources/Earth nav data/+30-120/+34-119.env"
own_folder "$work/tile" "$tile"
head -c $(( $(stat -c %s "$DATA/$tile") / 2 )) "$DATA/$tile" >"$work/tile/$tile"
shoot neighbour_tile "$work/tile" "$work/tile/$tile"

sheet="Resources/bitmaps/general_interface.BMP"
own_folder "$work/sheet" "$sheet"
shoot no_interface "$work/sheet" "$work/sheet/$sheet"

cannon="Weapons/Guns/Cannon 20mm.wpn"
own_folder "$work/fighter" "$cannon"
python3 - "$(stat -c %s "$DATA/$cannon")" "$work/fighter/$cannon" <<'EOF'
import sys
n, x, out = int(sys.argv[1]), 2463534242, bytearray()
for _ in range(n):   # a fixed noise whose first byte is no header letter
    x ^= (x << 13) & 0xffffffff; x ^= x >> 17; x ^= (x << 5) & 0xffffffff
    out.append(x & 0xff)
out[0] = 0x7f
open(sys.argv[2], 'wb').write(out)
EOF
FIGHTER=1 shoot fighter_cannon "$work/fighter" "$work/fighter/$cannon"
