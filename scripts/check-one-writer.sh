#!/usr/bin/env bash
# Every save goes through the checked writer in KLutils/app/KL_FILE.cpp:
# no other source of the programs renames a file into place or makes a
# temporary name of its own.  The platform layer and the data generators in
# tools/ are outside the rule.  Prints each offending line; exit 1 if any.
set -u
cd "$(dirname "$0")/.."
dirs=(KLutils simulator aircraft_editor scenery_editor airfoil_editor briefing plugin_manager widgets)
pattern='(\brename(at2?)?[[:space:]]*\(|filesystem::rename|\bmk(o)?stemps?[[:space:]]*\(|\bmkdtemp|\btmpnam|\btempnam|\btmpfile[[:space:]]*\(|XXXXXX|"\.tmp|\.tmp"|\.part"|~")'
found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.c' "$pattern" "${dirs[@]}" |
        grep -v '^KLutils/app/KL_FILE\.cpp:' |
        grep -vE '^[^:]+:[0-9]+:[[:space:]]*//')
if [ -n "$found" ]; then
  echo "Saves outside the checked writer (KLutils/app/KL_FILE.cpp):"
  echo "$found"
  exit 1
fi
echo "Every save goes through the checked writer."
