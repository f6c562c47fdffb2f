#!/bin/sh
# screen-pictures.sh OUTDIR -- a PNG of every settings screen of the
# simulator, each opened from its menu command on the default data, as the
# layout test sees it (build/ must hold a built tree with the tests).
set -e
out=${1:?usage: scripts/screen-pictures.sh OUTDIR}
here=$(cd "$(dirname "$0")/.." && pwd)
test_exe=${AV_BUILD:-$here/build}/tests/test_WINDOWS_layout_program
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The pictures are kept whether or not the layout holds.
AV_SCREEN_PICTURES="$out" ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1024x768x24" "$test_exe" >/dev/null 2>&1 || true
# Each 24-bit bitmap as a PNG (Python's own zlib, no image library needed).
python3 - "$out" <<'PY'
import glob, os, struct, sys, zlib
shots = sorted(glob.glob(os.path.join(sys.argv[1], "*.BMP")))
if not shots:
    sys.exit("no pictures were written")
for bmp in shots:
    d = open(bmp, "rb").read()
    off, = struct.unpack_from("<I", d, 10)
    w, h = struct.unpack_from("<ii", d, 18)
    row = (3 * w + 3) // 4 * 4
    raw = b"".join(b"\0" + bytes(d[off + y * row + 3 * x + 2 - c] for x in range(w) for c in range(3))
                   for y in range(h - 1, -1, -1))
    chunk = lambda t, b: struct.pack(">I", len(b)) + t + b + struct.pack(">I", zlib.crc32(t + b) & 0xffffffff)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")
    open(bmp[:-4] + ".png", "wb").write(png)
    os.remove(bmp)
    print(os.path.basename(bmp[:-4] + ".png"))
PY
