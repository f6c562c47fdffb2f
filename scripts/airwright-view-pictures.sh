#!/bin/bash
# airwright-view-pictures.sh OUTDIR -- the aircraft editor's aircraft view of
# every aircraft of the built fleet, in its paint.
#
# For each aircraft Airwright runs unattended on the built data tree with the
# aircraft as the file remembered from its last run (put into the
# preferences a first short run writes), so the start opens it into the
# aircraft view; the last frame is kept as OUTDIR/NAME_airwright.png.
#
# Needs a built tree (AV_BUILD, default ./build) and an X display; without
# one it runs itself under xvfb-run.
set -euo pipefail
source "$(dirname "$0")/pictures-common.sh"
editor=$build/aircraft_editor/airwright
[ -x "$editor" ] || { echo "no aircraft editor at $editor: build first" >&2; exit 1; }

find "$data/Aircraft/" -name '*.acf' -print0 | sort -z | while IFS= read -r -d '' acf; do
  name=$(basename "${acf%.acf}" | tr ' ' '_')
  prefs=$work/prefs_$name
  rm -rf "$prefs" && mkdir -p "$prefs"
  rm -f "$data"/screenshot_*
  if ! "$editor" --data "$data" --prefs "$prefs" --frames 2 --fixed-dt 0.02 >"$work/run.log" 2>&1 </dev/null; then
    echo "$name: the first run failed" >&2
    continue
  fi
  # The remembered file: plane_path[0], after the preference file's 5-byte
  # head and the 8 names of 500 bytes before it.
  python3 - "$prefs/Avsuite 6 Airwright.prf" "$acf" <<'PY'
import sys
f, path = sys.argv[1], sys.argv[2].encode()
b = bytearray(open(f, 'rb').read())
at, size = 5 + 500 * 8, 500
b[at:at + size] = path + bytes(size - len(path))
open(f, 'wb').write(bytes(b))
PY
  if ! AV_LAST_FRAME_SHOT=1 "$editor" --data "$data" --prefs "$prefs" --frames 6 --fixed-dt 0.02 \
      >"$work/run.log" 2>&1 </dev/null; then
    echo "$name: the run failed" >&2
    continue
  fi
  last_frame "$data" "${name}_airwright" || continue
done
