#!/usr/bin/env bash
# Pictures of a new user's first start closed at its first screen (the
# language question) by the signal a desktop sends at log-out, and of the
# starts after it, on the default data:
#   next_start.png       the next start, unattended: San Bernardino in the
#                        start-up weather (10 nm)
#   visibility_zero.png  a start on a settings file whose visibility is 0, as
#                        such a quit once wrote it: the same start-up weather
# and notes.txt with what the settings folder held after each run and the
# lines "Error.out" gained.
# Usage: scripts/shots_first_screen_closed.sh [OUT_FOLDER]  (default shots/first_screen_closed)
set -euo pipefail
picture_default_out=$(cd "$(dirname "$0")/.." && pwd)/shots/first_screen_closed
picture_data_skip=Output
. "$(dirname "$0")/pictures-common.sh"
prefs=$work/prefs
mkdir -p "$data/Output/logbooks" "$prefs"
notes=$out/notes.txt
: >"$notes"
list_prefs() { echo "$1: settings folder holds: $(cd "$prefs" && ls -A | tr '\n' '|')" >>"$notes"; }

# 1. The first start, attended, ended at the language question.
"$exe" --data "$data" --prefs "$prefs" >/dev/null 2>&1 </dev/null &
pid=$!
for _ in $(seq 1 600); do
  # The question logs its four empty lines after the graphics report.
  if [ -f "$data/Error.out" ] && python3 - "$data/Error.out" <<'PY'
import sys
t = open(sys.argv[1], "rb").read()
at = t.find(b"num_tex_units")
sys.exit(0 if at >= 0 and b"\n" * 7 in t[at:] else 1)
PY
  then break; fi
  sleep 0.1
done
sleep 1
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
echo "closed at the language question by SIGTERM: exit status $rc" >>"$notes"
list_prefs "after the closed first start"

# 2. The next start, unattended; its last frame.
shot() {
  rm -f "$data"/screenshot_*.BMP
  AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$prefs" --frames 40 --fixed-dt 0.05 >/dev/null 2>&1 </dev/null
  bmp_to_png "$data"/screenshot_0.BMP "$out/$1"
  echo "$1: Error.out after the graphics report:" >>"$notes"
  sed -n '/^num_tex_units/,$p' "$data/Error.out" | tail -n +2 | grep -v '^$' | sed 's/^/    /' >>"$notes" || true
}
shot next_start.png
list_prefs "after the next start"

# 3. Visibility 0 in the settings file (row 11 of the general file, its
# seventh float), as a quit at the first screen once wrote it.
python3 - "$prefs/Avsuite 6 Aerovant.prf" <<'PY'
import struct, sys
p = sys.argv[1]
b = bytearray(open(p, "rb").read())
vis = 5 + 500 + 500 + 5 + 7 * 4 + 6 * 4
print("visibility in the file before:", struct.unpack_from("<f", b, vis)[0])
struct.pack_into("<f", b, vis, 0.0)
open(p, "wb").write(b)
PY
shot visibility_zero.png
python3 - "$prefs/Avsuite 6 Aerovant.prf" >>"$notes" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
print("visibility the quit wrote back: %.1f m" % struct.unpack_from("<f", b, 5 + 500 + 500 + 5 + 7 * 4 + 6 * 4)[0])
PY
cat "$notes"
