#!/usr/bin/env bash
# scripts/test-under-load.sh [N] [COMMAND...] -- runs COMMAND (default
# ./test.sh) beside N busy processes (default: twice the cores), each
# spinning on a core of its own making, as a shared CI machine is busy.  At
# the end it says how long the run took and the load average it saw, and
# exits with the command's own status.  Arguments after N go to COMMAND,
# e.g. `scripts/test-under-load.sh 16 ./test.sh -R Program` or
# `scripts/test-under-load.sh 4 .ci/run`.
set -euo pipefail
cd "$(dirname "$0")/.."
busy=${1:-$(( 2 * $(nproc) ))}
shift || true
[ $# -gt 0 ] || set -- ./test.sh
case "$busy" in (*[!0-9]*|'') echo "N must be a whole number of busy processes" >&2; exit 2;; esac

spinners=()
stop_spinners() {
  {
    for p in "${spinners[@]}"; do kill "$p" || true; done
    for p in "${spinners[@]}"; do wait "$p" || true; done
  } 2>/dev/null
  spinners=()
}
trap stop_spinners EXIT INT TERM
for ((i = 0; i < busy; i++)); do
  # Each spins at the run's own priority, as other people's work would.
  bash -c 'while :; do :; done' &
  spinners+=($!)
done

echo "Running '$*' beside $busy busy processes on $(nproc) cores"
started=$(date +%s)
loads="${TMPDIR:-/tmp}/av_load.$$"
cut -d' ' -f1 /proc/loadavg > "$loads"
( while sleep 30; do cut -d' ' -f1 /proc/loadavg; done ) >> "$loads" &
watcher=$!
status=0
"$@" || status=$?
kill "$watcher" 2>/dev/null || true
wait "$watcher" 2>/dev/null || true
stop_spinners
took=$(( $(date +%s) - started ))
cut -d' ' -f1 /proc/loadavg >> "$loads"
peak=$(sort -n "$loads" | tail -1 || true)
rm -f "$loads"
printf 'Took %d min %02d s beside %d busy processes; highest 1-minute load average %s; exit %d\n' \
  $((took / 60)) $((took % 60)) "$busy" "${peak:-unknown}" "$status"
exit "$status"
