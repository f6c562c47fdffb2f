# pictures-common.sh -- sourced by the picture scripts: the built tree, the
# output folder, Xvfb, a program folder of links into build/data, the
# PNG step (scripts/bmp_to_png.py), and shot NAME FRAMES EVENTS, which
# runs the simulator with scripted events and keeps its last frame as
# OUTDIR/NAME.png.  The sourcing script sets
# picture_script (its name) and picture_script_path (its path) first.
out=${1:?usage: $picture_script OUTDIR}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${AV_BUILD:-$here/build}
exe=$build/simulator/aerovant
[ -x "$exe" ] || { echo "no simulator at $exe: build first" >&2; exit 1; }
[ -d "$build/data" ] || { echo "no data tree at $build/data: build first" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ -z "${DISPLAY:-}" ] && [ -z "${AV_SCREEN_PICTURES_XVFB:-}" ]; then
  export AV_SCREEN_PICTURES_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$picture_script_path" "$@"
fi
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program folder of links into the built tree: the screenshot lands in it
# without touching the build's own data.
data=$work/data
mkdir -p "$data"
for f in "$build/data"/*; do ln -s "$f" "$data/$(basename "$f")"; done

# BMP (24 bits, as the simulator writes it) to PNG.
bmp_to_png() { python3 "$here/scripts/bmp_to_png.py" "$1" "$2"; }

# shot NAME FRAMES EVENTS: one run of FRAMES frames with the scripted
# EVENTS (one event a line, program units, y up), its last frame kept.
shot() {
  local name=$1 frames=$2 events=$3
  local prefs=$work/prefs_$name
  rm -rf "$prefs" && mkdir -p "$prefs"
  rm -f "$data"/screenshot_*
  printf '%s\n' "$events" >"$work/events.txt"
  if ! AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$prefs" --frames "$frames" --fixed-dt 0.05 \
    --events "$work/events.txt" >"$work/run.log" 2>&1; then
    echo "$name: the run failed" >&2
    cat "$work/run.log" >&2
    return 1
  fi
  local bmp
  bmp=$(ls "$data"/screenshot_* 2>/dev/null | head -1)
  [ -n "$bmp" ] || { echo "$name: no picture" >&2; return 1; }
  bmp_to_png "$bmp" "$out/$name.png"
  rm -f "$bmp"
  echo "$out/$name.png"
}

# Titles on the bar (7 units a character, 12 between titles, from 12):
# File, Location, Aircraft, Settings, View, Map, Special, Help.
loc=60 acf=128 settings=196 map=300 special=340 help=396
# Items are 12 units high from 750 down, a divider 2, a hidden item none.
item_y() { echo $((750 - 6 - 12 * $1 - $2)); }   # row, divider units above

