#!/usr/bin/env bash
# editor-alert-pictures.sh OUTDIR: the alerts the companion programs put on
# screen at the start for a damaged file on the default data, as PNGs:
#   airwright_aircraft_*   Airwright, the aircraft it remembers is noise
#   wingshaper_airfoil_*   Wingshaper, the airfoil it remembers cut short
#   terrasmith_tile_*      Terrasmith, a custom tile of the square it starts
#                          on cut short
#   wxdesk_weather_*       Wxdesk, "metar.skf" is noise, Get Briefing clicked
# NAME_alert1.png, NAME_alert2.png ... are the alerts in the order they came,
# NAME_after.png the run's last frame.  Each run is unattended (--frames)
# with AV_ALERT_FRAMES set, so each alert is drawn for some frames as a
# person would see it before it is taken as acknowledged, and with
# AV_LAST_FRAME_SHOT, which keeps each alert's last frame; NAME.txt holds the
# exit status and the alert's lines from "Error.out".
# Needs a build (AV_BUILD, default build/) and xvfb-run.
set -euo pipefail
. "$(dirname "$0")/pictures-common.sh"

# noise N SEED: N bytes that read as no file of the system, the same each run.
noise() {
  python3 -c 'import random, sys; r = random.Random(int(sys.argv[2])); sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(int(sys.argv[1]))))' "$1" "$2"
}

# put_str FILE OFFSET TEXT: TEXT written into FILE at OFFSET, NUL-ended.
put_str() {
  python3 - "$1" "$2" "$3" <<'EOF'
import sys
p, at, s = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode() + b'\0'
f = bytearray(open(p, 'rb').read())
f[at:at + len(s)] = s
open(p, 'wb').write(f)
EOF
}

# alert_shot NAME PROGRAM DIR FILE [EVENTS]: an unattended run of PROGRAM
# on the program folder DIR (its preferences in DIR/prefs), with the scripted
# EVENTS (one event a line, program units, y up), that draws each alert for
# 10 frames: the last frame of each alert as NAME_alertK.png, the run's own
# last frame as NAME_after.png, and the lines "Error.out" has about FILE.
alert_shot() {
  local name=$1 prog=$2 dir=$3 file=$4 events=${5:-} status=0 k=0
  rm -f "$dir"/screenshot_*
  printf '%s\n' "$events" >"$work/$name.events"
  AV_ALERT_FRAMES=10 AV_LAST_FRAME_SHOT=1 "$prog" --data "$dir" --prefs "$dir/prefs" --frames 60 \
    --fixed-dt 0.05 --events "$work/$name.events" >"$work/$name.log" 2>&1 </dev/null || status=$?
  { echo "exit status $status"; grep -F -B1 -A2 "$file" "$dir/Error.out" || true; } >"$out/$name.txt"
  # The screenshots in the order taken: the alerts, then the run's end.
  local shots
  shots=$(ls "$dir"/screenshot_* 2>/dev/null | sort -t_ -k2 -n || true)
  if [ "$(echo "$shots" | grep -c .)" -lt 2 ]; then
    echo "$name: no alert drawn (exit status $status)" >&2
    cat "$work/$name.log" >&2
    return 1
  fi
  local n s
  n=$(echo "$shots" | grep -c .)
  for s in $shots; do
    k=$((k + 1))
    mkdir -p "$work/one" && mv "$s" "$work/one/"
    if [ "$k" -lt "$n" ]; then last_frame "$work/one" "${name}_alert$k"; else last_frame "$work/one" "${name}_after"; fi
  done
}

# A first unattended run writes the program's preferences, to be edited.
first_run() {
  "$1" --data "$2" --prefs "$2/prefs" --frames 3 --fixed-dt 0.05 >/dev/null 2>&1 </dev/null
}

# Airwright: an aircraft of random bytes is the one remembered.
dir=$work/airwright
link_data "$dir" Aircraft
mkdir -p "$dir/Aircraft" "$dir/prefs"
noise 5000 3 >"$dir/Aircraft/bad.acf"
first_run "$build/aircraft_editor/airwright" "$dir"
prf="$dir/prefs/Avsuite 6 Airwright.prf"
put_str "$prf" 5 "bad.acf"
put_str "$prf" $((5 + 500 * 8)) "$dir/Aircraft/bad.acf"
alert_shot airwright_aircraft "$build/aircraft_editor/airwright" "$dir" "$dir/Aircraft/bad.acf"

# Wingshaper: a remembered airfoil cut short, half a shipped one.
dir=$work/wingshaper
link_data "$dir" Airfoils
mkdir -p "$dir/Airfoils" "$dir/prefs"
sound=$(ls "$build/data/Airfoils"/*.afl | head -1)
head -c $(($(stat -c %s "$sound") / 2)) "$sound" >"$dir/Airfoils/bad.afl"
first_run "$build/airfoil_editor/wingshaper" "$dir"
prf="$dir/prefs/Avsuite 6 Wingshaper.prf"
python3 -c 'import sys; p = sys.argv[1]; f = bytearray(open(p, "rb").read()); f[5:9] = (1).to_bytes(4, "little"); open(p, "wb").write(f)' "$prf"
put_str "$prf" $((5 + 12)) "bad.afl"
put_str "$prf" $((5 + 512)) "$dir/Airfoils/bad.afl"
alert_shot wingshaper_airfoil "$build/airfoil_editor/wingshaper" "$dir" "$dir/Airfoils/bad.afl"

# Terrasmith: the tile of the square it starts on, in a scenery pack of
# its own, cut to a third.
dir=$work/terrasmith
link_data "$dir" "Custom Scenery"
tile="Earth nav data/+30-120/+33-119.env"
mkdir -p "$dir/Custom Scenery/Pack/Earth nav data/+30-120" "$dir/prefs"
first_run "$build/scenery_editor/terrasmith" "$dir"
head -c $(($(stat -c %s "$build/data/Resources/$tile") / 3)) "$build/data/Resources/$tile" \
  >"$dir/Custom Scenery/Pack/$tile"
alert_shot terrasmith_tile "$build/scenery_editor/terrasmith" "$dir" "$dir/Custom Scenery/Pack/$tile"

# Wxdesk: "metar.skf" of random bytes, after the simulator has run once
# (its preferences are where Wxdesk reads the weather the flight uses).
dir=$work/wxdesk
link_data "$dir"
mkdir -p "$dir/prefs"
first_run "$exe" "$dir"
noise 4000 11 >"$dir/metar.skf"
# Get Briefing clicked: the briefing finds no report in the file.
alert_shot wxdesk_weather "$build/briefing/wxdesk" "$dir" "$dir/metar.skf" \
  "$(printf '5 move 690 684\n6 press 690 684\n7 release 690 684')"
