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
. "$(dirname "$0")/pictures-common.sh"
DATA=$build/data
PLUGIN=$build/tests/plugins/attitude.avp
FRAMES=${AV_PICTURE_FRAMES:-230}
for need in "$DATA/Aircraft" "$DATA/Resources/plugins/AVLM.so" "$PLUGIN"; do
  if [ ! -e "$need" ]; then
    echo "$need is missing: build with scripts/setup.sh and -DAV_BUILD_TESTS=ON first" >&2
    exit 1
  fi
done

# One program folder of the built tree for the whole run, the plugin
# manager in its plugins folder; the attitude plugin goes in for the held
# runs only.
DIR=$work/panel_data
plugin_data "$DIR"
mkdir -p "$work/prefs"

run() {
  AV_LAST_FRAME_SHOT=1 AV_HOLD_PITCH=10 AV_HOLD_ROLL=30 "$exe" --data "$DIR" --prefs "$work/prefs" \
    --frames "$1" --fixed-dt 0.02
}

# A first short run writes the general preference file; each aircraft is
# then named in it as the user's, with the simulated clock at the default
# field's noon so the panel is seen by day.
run 3 >"$work/first.log" 2>&1 || { cat "$work/first.log" "$DIR/Error.out" >&2; exit 1; }
PRF="$work/prefs/Avsuite 6 Aerovant.prf"
cp "$PRF" "$work/general.prf"
name_aircraft() {
  python3 - "$work/general.prf" "$PRF" "$1" <<'PY'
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
    if run "$FRAMES" >"$work/$name-$kind.log" 2>&1 && last_frame "$DIR" "${name}_$kind"; then
      :
    else
      echo "$rel ($kind): the run failed; its log and Error.out follow" >&2
      cat "$work/$name-$kind.log" "$DIR/Error.out" >&2 2>/dev/null || true
      status=1
    fi
  done
done < <(find "$DATA/Aircraft" -name '*.acf' | sort)
exit $status
