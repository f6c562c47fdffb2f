# pictures-common.sh -- sourced by the picture scripts: the built tree, the
# output folder, Xvfb, a program folder of links into build/data, and
# shot NAME FRAMES EVENTS, which runs the simulator with scripted events
# and keeps its last frame as OUTDIR/NAME.png.
#
# The sourcing script may set first:
#   picture_script       its name, for the usage line (default: from $0)
#   picture_script_path  its path, run again under xvfb-run when no display
#                        is set (default: $0)
#   picture_default_out  the output folder when none is given; without it
#                        OUTDIR must be given
#   picture_data_skip    the folders of build/data the program folder $data
#                        leaves out (the script puts its own in)
# and has afterwards: here (the source tree), build, exe (the simulator),
# out (absolute), work (a scratch folder removed at exit), data, and the
# functions below.  Plain sh can source it as well as bash.
picture_script=${picture_script:-$(basename "$0")}
picture_script_path=${picture_script_path:-$0}
out=${1:-${picture_default_out:-}}
[ -n "$out" ] || { echo "usage: $picture_script OUTDIR" >&2; exit 1; }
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

# link_folders FROM DIR [EXCEPT...]: DIR (made if need be) gets a link to
# each folder of FROM but the ones named.  Loose files (an earlier run's
# "Error.out" or screenshot) stay behind, so a run writes its own.
link_folders() {
  local from=$1 dir=$2 e n skip
  shift 2
  mkdir -p "$dir"
  for e in "$from"/*/; do
    e=${e%/}
    skip=
    for n in "$@"; do
      if [ "${e##*/}" = "$n" ]; then skip=1; fi
    done
    if [ -z "$skip" ]; then ln -s "$e" "$dir/${e##*/}"; fi
  done
}

# link_data DIR [EXCEPT...]: a program folder of links into the built
# tree, without the folders named.
link_data() {
  local dir=$1
  shift
  link_folders "$build/data" "$dir" "$@"
}

# plugin_data DIR [EXCEPT...]: link_data with a Resources folder of its own
# whose plugins folder holds copies of the built plugin manager and widget
# libraries, so a script can put plugins in without touching the build.
plugin_data() {
  local dir=$1
  shift
  link_data "$dir" Resources "$@"
  link_folders "$build/data/Resources" "$dir/Resources" plugins
  mkdir -p "$dir/Resources/plugins"
  cp "$build/data/Resources/plugins"/*.so "$dir/Resources/plugins/"
}

# bmp_to_png IN OUT: a 24-bit bitmap (as the programs' screenshots are) or
# a binary PPM as a PNG.
bmp_to_png() {
  python3 "$here/scripts/bmp_to_png.py" "$1" "$2"
}

# last_frame DIR NAME: the screenshot a run left in the program folder DIR
# as OUTDIR/NAME.png, the bitmap removed; fails when there is none.
last_frame() {
  local bmp
  bmp=$(ls "$1"/screenshot_* 2>/dev/null | head -1 || true)
  [ -n "$bmp" ] || { echo "$2: no picture" >&2; return 1; }
  bmp_to_png "$bmp" "$out/$2.png"
  rm -f "$bmp"
  echo "$out/$2.png"
}

# A program folder of links into the built tree: the screenshot lands in it
# without touching the build's own data.
data=$work/data
link_data "$data" ${picture_data_skip:-}

# shot NAME FRAMES EVENTS [DT]: one run of FRAMES frames of DT seconds
# (default 0.05) with the scripted EVENTS (one event a line, program units,
# y up; none when empty) and preferences of its own, its last frame kept.
shot() {
  local name frames events dt prefs
  name=$1 frames=$2 events=$3 dt=${4:-0.05}
  prefs=$work/prefs_$name
  rm -rf "$prefs" && mkdir -p "$prefs"
  rm -f "$data"/screenshot_*
  if [ -n "$events" ]; then printf '%s\n' "$events"; fi >"$work/events.txt"
  if ! AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$prefs" --frames "$frames" --fixed-dt "$dt" \
    --events "$work/events.txt" >"$work/run.log" 2>&1 </dev/null; then
    echo "$name: the run failed" >&2
    cat "$work/run.log" >&2
    return 1
  fi
  last_frame "$data" "$name"
}

# Titles on the bar (7 units a character, 12 between titles, from 12):
# File, Location, Aircraft, Settings, View, Map, Special, Help.
loc=60 acf=128 settings=196 map=300 special=340 help=396
# Items are 12 units high from 750 down, a divider 2, a hidden item none.
item_y() { echo $((750 - 6 - 12 * $1 - $2)); }   # row, divider units above

# Noon: the date-and-time screen (600 x 280, its corner at 212, 244) with
# the time-of-day knob dragged to the middle of its slider, then back to
# the flight with Return.  Frames 5 to 15.
noon="5 move $settings 759
6 press $settings 759
7 release $settings 759
8 move $((settings + 20)) $(item_y 6 0)
9 press $((settings + 20)) $(item_y 6 0)
10 release $((settings + 20)) $(item_y 6 0)
11 move 512 439
12 press 512 439
13 release 512 439
14 keydown 13
15 keyup 13"
