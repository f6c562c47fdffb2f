#!/usr/bin/env bash
# Installs what is missing, builds, generates the default data and starts one
# program of the suite: ./run.sh [aerovant|airwright|terrasmith|wingshaper|wxdesk] [options]
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

program=aerovant
case "${1:-}" in
  aerovant|airwright|terrasmith|wingshaper|wxdesk) program=$1; shift ;;
  -*|"") ;;
  *) echo "run.sh: unknown program '$1' (aerovant, airwright, terrasmith, wingshaper, wxdesk)" >&2; exit 2 ;;
esac

av_install
av_build
exe=$(find "$AV_BUILD" -maxdepth 3 -type f -executable -name "$program" | head -n 1)
if [ -z "$exe" ]; then
  echo "run.sh: $program is not built yet in this version of the suite." >&2
  exit 1
fi
exec "$exe" "$@"
