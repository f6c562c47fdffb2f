#!/usr/bin/env bash
# Pictures of the menu bar across plugin reloads, on the default data, with
# a small plugin built here against the public header as the user's guide
# says (cc -shared -fPIC -I plugin_manager):
#   bar_no_reload.png      the last frame of a run whose plugin never asks
#                          for a reload: the bar with its "Plugins" title,
#                          opened by a click on it, the plugin's item in it
#   bar_20_reloads.png     the same after the plugin asked for 20 reloads,
#                          one every third frame: "Plugins" stands where it
#                          stood, the click on that place opens it, and
#                          the plugin's item counts the reloads
#   bar_crops.png          the left 640 x 70 pixels of the top of both
#                          frames, stacked and enlarged twice
# and notes.txt with the reload count and the Error.out lines of each run.
# Usage: scripts/shots_plugin_reloads.sh [OUT_FOLDER]  (default shots/plugin_reloads)
set -euo pipefail
picture_default_out=$(cd "$(dirname "$0")/.." && pwd)/shots/plugin_reloads
. "$(dirname "$0")/pictures-common.sh"

# The plugin: one flight loop that, while the shared count is below
# RELOADS, adds one to it and asks for a reload every third dispatch, and
# an item under "Plugins" that shows the count.
cat >"$work/reloader.c" <<'C'
#include <stdio.h>
#include "AVLM.h"
#define EXPORT __attribute__((visibility("default")))
static AVLMDataRef count;
static float loop(float a, float b, int32_t cycle, void* refcon)
{
  (void)a, (void)b, (void)cycle, (void)refcon;
  if (AVLMGetDatai(count) < RELOADS) {
    AVLMSetDatai(count, AVLMGetDatai(count) + 1);
    AVLMReloadPlugins();
  }
  return -3;
}
EXPORT int32_t AVPluginStart(char* name, char* signature, char* description)
{
  snprintf(name, AVLM_NAME_CHARS, "Reloader");
  snprintf(signature, AVLM_NAME_CHARS, "aerovant.shots.reloader");
  snprintf(description, AVLM_NAME_CHARS, "Asks for reloads");
  AVLMShareData("shots/reloads", AVLM_TYPE_INT, NULL, NULL);
  count = AVLMFindDataRef("shots/reloads");
  char item[64];
  snprintf(item, sizeof item, "Reloads so far: %d", (int)AVLMGetDatai(count));
  AVLMAppendMenuItem(AVLMFindPluginsMenu(), item, NULL, 1);
  AVLMRegisterFlightLoopCallback(loop, -3, NULL);
  return 1;
}
C

notes=$out/notes.txt
: >"$notes"
frames=75
# The mouse rests in the top strip from frame 2 on, so the bar is shown;
# near the end a click on "Plugins" opens it.
printf '2 move 700 760\n70 press 452 760\n71 release 452 760\n' >"$work/events.txt"

shot() {
  local name=$1 reloads=$2
  local data=$work/data_$reloads prefs=$work/prefs_$reloads
  # A program folder of links with a plugins folder of its own (the
  # manager and widget library copied, the plugin built into it).
  plugin_data "$data" Output
  mkdir -p "$data/Output/logbooks" "$prefs"
  cc -shared -fPIC -O1 -Wall -DRELOADS="$reloads" -I "$here/plugin_manager" \
    -o "$data/Resources/plugins/reloader.avp" "$work/reloader.c"
  AV_LAST_FRAME_SHOT=1 "$exe" --data "$data" --prefs "$prefs" --frames $frames --fixed-dt 0.02 \
    --events "$work/events.txt" >/dev/null 2>&1 </dev/null
  bmp_to_png "$data"/screenshot_0.BMP "$out/$name"
  {
    echo "== $name: the plugin asks for $reloads reloads"
    grep -c "Loaded: .*reloader.avp" "$data/Error.out" | sed 's/^/times loaded: /'
  } >>"$notes"
}

shot bar_no_reload.png 0
shot bar_20_reloads.png 20

python3 - "$out" "$here/scripts" <<'PY'
import sys, zlib, struct
out = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from bmp_to_png import write_png
def read_png(path):
    data = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6)
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    rows, prev, stride, at = [], bytearray(w * bpp), w * bpp, 0
    for _ in range(h):
        f = raw[at]; line = bytearray(raw[at + 1:at + 1 + stride]); at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]; c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)]); prev = line
    return rows
crops = []
for name in ("bar_no_reload.png", "bar_20_reloads.png"):
    rows = read_png(f"{out}/{name}")
    crops += [r[:640] for r in rows[:70]] + [[(255, 0, 255)] * 640] * 2
big = [[p for p in r for _ in (0, 1)] for r in crops for _ in (0, 1)]
write_png(f"{out}/bar_crops.png", len(big[0]), len(big), [bytes(c for p in r for c in p) for r in big])
PY
echo "pictures in $out"
