#!/usr/bin/env bash
# Pictures of the first start on an empty settings folder: the language
# question as it stands after one, two and five painted frames, so its title
# bar can be read (language_frame_N.png).
# Usage: scripts/shots_first_screen_title.sh [OUT_FOLDER]  (default shots/first_screen_title)
set -euo pipefail
picture_default_out=$(cd "$(dirname "$0")/.." && pwd)/shots/first_screen_title
. "$(dirname "$0")/pictures-common.sh"

for n in 1 2 5; do
  rm -rf "$work/prefs" "$data"/screenshot_*.BMP
  mkdir -p "$work/prefs"
  AV_ALERT_FRAMES=$n AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$work/prefs" --frames 3 --fixed-dt 0.05 \
    >/dev/null 2>&1 </dev/null
  bmp_to_png "$data"/screenshot_0.BMP "$out/language_frame_$n.png"
done
