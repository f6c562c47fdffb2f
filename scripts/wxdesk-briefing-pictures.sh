#!/usr/bin/env bash
# wxdesk-briefing-pictures.sh OUTDIR: Wxdesk's screen on the default data,
# as PNGs:
#   wxdesk_start         the screen as it comes up
#   wxdesk_route         San Bernardino Intl (KSBD) picked as departure and
#                        Palm Springs Intl (KPSP) as destination, Get
#                        Briefing pressed: the four paragraphs from the
#                        shipped "metar.skf"
#   wxdesk_apt_cut_*     a first start with "apt.dat" cut inside a record:
#                        the language screen (_alert1), the alert naming the
#                        airport file and what happens next (_alert2), then
#                        the screen the program runs on with (_after);
#                        wxdesk_apt_cut.txt holds the alert's lines
# Needs a build (AV_BUILD, default build/) and xvfb-run.
set -euo pipefail
. "$(dirname "$0")/pictures-common.sh"

wx=$build/briefing/wxdesk
[ -x "$wx" ] || { echo "no Wxdesk at $wx: build first" >&2; exit 1; }
[ -f "$build/data/metar.skf" ] || { echo "no metar.skf in $build/data: build first" >&2; exit 1; }
ln -sf "$build/data/metar.skf" "$data/metar.skf"

# click FRAME X Y / type FRAME TEXT: scripted events, program units, y up.
click() { printf '%d move %s %s\n%d press %s %s\n%d release %s %s\n' "$1" "$2" "$3" $(($1 + 1)) "$2" "$3" $(($1 + 2)) "$2" "$3"; }
type_text() {
  local f=$1 s=$2 k
  for ((k = 0; k < ${#s}; k++)); do
    printf '%d keydown %d\n%d keyup %d\n' $((f + 2 * k)) "'${s:k:1}" $((f + 2 * k + 1)) "'${s:k:1}"
  done
}
# The pickers' identifier search (departure, then destination), then the
# briefing button at (691, 684).
route="$(click 5 309 377)
$(type_text 10 KSBD)
$(click 20 704 377)
$(type_text 25 KPSP)
$(click 35 691 684)"

# wx_shot NAME DIR FRAMES EVENTS: a run of Wxdesk on the program folder DIR,
# its last frame kept (and each alert's, with AV_ALERT_FRAMES set).
wx_shot() {
  local name=$1 dir=$2 frames=$3 events=$4 status=0
  rm -rf "$work/prefs_$name" && mkdir -p "$work/prefs_$name"
  rm -f "$dir"/screenshot_*
  printf '%s\n' "$events" >"$work/$name.events"
  AV_LAST_FRAME_SHOT=1 "$wx" --data "$dir" --prefs "$work/prefs_$name" --frames "$frames" --fixed-dt 0.05 \
    --events "$work/$name.events" >"$work/$name.log" 2>&1 </dev/null || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name: exit status $status" >&2
    cat "$work/$name.log" >&2
    return 1
  fi
}

wx_shot wxdesk_start "$data" 10 ""
last_frame "$data" wxdesk_start

wx_shot wxdesk_route "$data" 60 "$route"
last_frame "$data" wxdesk_route

# A cut airport file: a program folder whose "Earth nav data" holds the
# built apt.dat cut in the middle of a runway line.
cut=$work/cut
link_data "$cut" Resources
link_folders "$build/data/Resources" "$cut/Resources" "Earth nav data"
mkdir -p "$cut/Resources/Earth nav data"
python3 - "$build/data/Resources/Earth nav data/apt.dat" "$cut/Resources/Earth nav data/apt.dat" <<'PY'
import sys
b = open(sys.argv[1], 'rb').read()
at = b.find(b'\n10 ', len(b) // 2) + 20
open(sys.argv[2], 'wb').write(b[:at])
PY
ln -sf "$build/data/metar.skf" "$cut/metar.skf"
AV_ALERT_FRAMES=10 wx_shot wxdesk_apt_cut "$cut" 40 ""
shots=$(ls "$cut"/screenshot_* | sort -t_ -k2 -n)
n=$(echo "$shots" | grep -c .)
k=0
for s in $shots; do
  k=$((k + 1))
  mkdir -p "$work/one" && mv "$s" "$work/one/"
  if [ "$k" -lt "$n" ]; then last_frame "$work/one" "wxdesk_apt_cut_alert$k"; else last_frame "$work/one" wxdesk_apt_cut_after; fi
done
grep -F -A3 "The airport data file is damaged:" "$cut/Error.out" >"$out/wxdesk_apt_cut.txt" || true
