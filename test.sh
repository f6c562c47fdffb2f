#!/usr/bin/env bash
# Installs what is missing, builds, generates the default data and runs every
# test under a virtual X server with silent sound.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
av_install
av_build -DAV_BUILD_TESTS=ON -DAV_BUILD_BENCH=ON
export ALSOFT_DRIVERS=null
cd "$AV_BUILD"
xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
