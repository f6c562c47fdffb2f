#!/usr/bin/env bash
# Installs what is missing, builds the programs and the default data (no
# tests, benchmarks or fuzz targets) and starts one program of the suite:
#   ./run.sh [aerovant|airwright|terrasmith|wingshaper|wxdesk] [options]
# The build has its own folder, build-run/ (AV_RUN_BUILD), so test.sh's
# build/ keeps every target.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
AV_BUILD=${AV_RUN_BUILD:-$AV_ROOT/build-run}

program=aerovant
case "${1:-}" in
  aerovant|airwright|terrasmith|wingshaper|wxdesk) program=$1; shift ;;
  -*|"") ;;
  *) echo "run.sh: unknown program '$1' (aerovant, airwright, terrasmith, wingshaper, wxdesk)" >&2; exit 2 ;;
esac

av_install
av_build -DAV_BUILD_TESTS=OFF -DAV_BUILD_BENCH=OFF -DAV_BUILD_FUZZ=OFF
exe=$(find "$AV_BUILD" -maxdepth 3 -type f -executable -name "$program" | head -n 1)
if [ -z "$exe" ]; then
  echo "run.sh: $program is not built yet in this version of the suite." >&2
  exit 1
fi
exec "$exe" "$@"
