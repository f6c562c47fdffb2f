#!/usr/bin/env bash
# Frames of the default start, to hold one build's pictures against
# another's after a speed change (AV_BUILD picks the built tree):
#   first_frame.png   the first frame: the airliner braked on the runway
#   frame_200.png     200 frames of 0.02 s on: the exhaust of the aircraft
#                     in the air has had four seconds to build up
# Usage: scripts/startup-frame-pictures.sh [OUT_FOLDER]
#        (default shots/startup_frames)
set -euo pipefail
picture_default_out=$(cd "$(dirname "$0")/.." && pwd)/shots/startup_frames
. "$(dirname "$0")/pictures-common.sh"
shot first_frame 1 "" 0.02
shot frame_200 200 "" 0.02
echo "pictures in $out"
