#!/usr/bin/env bash
# Pictures of two copies of Aerovant on one machine flying in each other's
# sky through multiplayer slot 1, set up the way the README tells a user:
#
#   scripts/network-peers-pictures.sh [OUT_DIR]   (default build/pictures/network)
#
# network_a.png, network_b.png  each copy's Network screen after its setup
#                               run typed its own listening port and the
#                               other's address and port into slot 1
# chase_a.png, chase_b.png      each copy's chase view in flight, the other
#                               copy's aircraft flying beside it
#
# The setup runs type into the Network screen with scripted events and quit,
# which keeps the settings.  The flights run together on the wall clock; a
# small instructor on 127.0.0.2 (as an instructor program would) takes both
# to the air side by side, picks the chase view and asks each for a
# screenshot at the same moment, then quits them.
set -euo pipefail
picture_default_out=${AV_BUILD:-$PWD/build}/pictures/network
. "$(dirname "$0")/pictures-common.sh"

free_port() { python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port_a=$(free_port)
port_b=$(free_port)
while [ "$port_b" = "$port_a" ]; do port_b=$(free_port); done

# The Network screen (880 x 755) is centred: its corner at (72, 7).
ox=72 oy=7
row1=480     # slot 1
own_y=670    # the listening port's field
type_text() {   # FRAME TEXT: one key a two frames from FRAME
  local f=$1 t=$2 i c vk
  for ((i = 0; i < ${#t}; i++)); do
    c=${t:i:1}
    if [ "$c" = . ]; then vk=0xbe; else vk=$(printf '%d' "'$c"); fi
    echo "$f keydown $vk"
    echo "$((f + 1)) keyup $vk"
    f=$((f + 2))
  done
}
rub_out() {   # FRAME COUNT: Backspace COUNT times
  local f=$1 n=$2 i
  for ((i = 0; i < n; i++)); do
    echo "$((f + 2 * i)) keydown 8"
    echo "$((f + 2 * i + 1)) keyup 8"
  done
}
click() {   # FRAME X Y
  echo "$(($1 - 1)) move $2 $3"
  echo "$1 press $2 $3"
  echo "$(($1 + 1)) release $2 $3"
}

# setup NAME OWN_PORT OTHER_PORT: Settings > Network, slot 1 on, its
# address and port typed, the own port typed; the run's last frame is the
# screen as typed, and its end (a quit) keeps the settings.
setup() {
  local name=$1 own=$2 other=$3 dir=$work/data_$1 prefs=$work/prefs_$1 events
  link_data "$dir"
  mkdir -p "$prefs"
  events=$(
    click 6 "$settings" 759
    click 10 $((settings + 20)) "$(item_y 1 0)"
    click 20 $((ox + 193)) $((oy + row1 - 1 + 4))
    click 30 $((ox + 43 + 10)) $((oy + row1 + 4))
    type_text 35 127.0.0.1
    click 60 $((ox + 147 + 10)) $((oy + row1 + 4))
    rub_out 65 5
    type_text 80 "$other"
    click 100 $((ox + 470 + 10)) $((oy + own_y + 4))
    rub_out 105 5
    type_text 120 "$own"
  )
  printf '%s\n' "$events" >"$work/events_$name.txt"
  if ! AV_LAST_FRAME_SHOT=1 "$exe" --data "$dir" --prefs "$prefs" --frames 150 --fixed-dt 0.05 \
    --events "$work/events_$name.txt" >"$work/setup_$name.log" 2>&1 </dev/null; then
    echo "setup $name failed" >&2
    cat "$work/setup_$name.log" >&2
    return 1
  fi
  last_frame "$dir" "network_$name"
}
setup a "$port_a" "$port_b"
setup b "$port_b" "$port_a"

# Both copies fly together; the instructor waits for each to say it is
# connected, then does the rest.
for n in a b; do
  rm -f "$work/data_$n/Error.out"
  "$exe" --data "$work/data_$n" --prefs "$work/prefs_$n" --frames 100000 --window 1024x768 \
    >"$work/fly_$n.log" 2>&1 </dev/null &
  eval "pid_$n=$!"
done
python3 - "$work" "$port_a" "$port_b" <<'EOF'
import os, socket, sys, time
work, ports = sys.argv[1], {"a": int(sys.argv[2]), "b": int(sys.argv[3])}
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.2", 0))
def command(n, text):
    f = b"AVSU\0" + b"0" + text.encode() + b"0" + b"127.0.0.1".ljust(16, b"\0")
    s.sendto(f, ("127.0.0.1", ports[n]))
def said(n, what):
    try:
        return what in open(os.path.join(work, "data_" + n, "Error.out"), errors="replace").read()
    except OSError:
        return False
end = time.time() + 120
while time.time() < end and not all(said(n, "this copy is now connected") for n in ports):
    time.sleep(0.1)
if not all(said(n, "this copy is now connected") for n in ports):
    sys.exit("the copies did not connect")
# Side by side, 0.0003 degrees (28 m) apart, heading north at 1000 m and
# 110 m/s; through the data-output screen, so that leaving the Network
# screen does not start both at the airport instead.
lat, lon = 34.0956, -117.2348
def placement(la, lo):
    return "Map Placement  %07d%07d%03d%06d%05d" % (round((lo + 500) * 10000), round((la + 500) * 10000), 0, 1000, 110)
for n, lo in (("a", lon), ("b", lon + 0.0003)):
    command(n, "Menu selection 00300")
    command(n, placement(lat, lo))
time.sleep(2)
for n in ports:
    command(n, "Menu selection 00617")   # the chase view
time.sleep(6)
for n in ports:
    command(n, "Menu selection 00709")   # a screenshot
time.sleep(3)
for n in ports:
    command(n, "quit           ")
EOF
wait "$pid_a" "$pid_b" || true
for n in a b; do last_frame "$work/data_$n" "chase_$n"; done
