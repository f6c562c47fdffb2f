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
. "$(dirname "$0")/pictures-common.sh"

default_stem="Aircraft/Heavy Metal/Airliner 400/Airliner-400"
find "$build/data/Aircraft" -name '*.acf' -print0 | sort -z | while IFS= read -r -d '' acf; do
  stem=${acf%.acf}
  name=$(basename "$stem" | tr ' ' '_')
  # A program folder of its own without the build's fleet: the aircraft
  # alone, under the default airliner's names.
  data=$work/$name
  link_data "$data" Aircraft
  mkdir -p "$data/$(dirname "$default_stem")"
  for end in .acf _panel.BMP _panel_LIT.BMP _paint.BMP; do
    if [ -e "$stem$end" ]; then ln -s "$stem$end" "$data/$default_stem$end"; fi
  done
  shot "${name}_orbit" 250 "20 keydown 0x4D
21 keyup 0x4D" 0.02 || continue
done
