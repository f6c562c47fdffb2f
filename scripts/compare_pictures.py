#!/usr/bin/env python3
"""compare_pictures.py A.png B.png -- how two pictures of the same size
differ: the pixels that differ at all, the largest difference of a channel,
and how many pixels differ by more than 2 and by more than 8 levels."""
import struct
import sys
import zlib


def read_png(path):
    b = open(path, 'rb').read()
    pos, idat, w, h = 8, b'', 0, 0
    while pos < len(b):
        n = struct.unpack_from('>I', b, pos)[0]
        kind = b[pos + 4:pos + 8]
        body = b[pos + 8:pos + 8 + n]
        if kind == b'IHDR':
            w, h = struct.unpack_from('>II', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    rows, prev, stride = [], bytearray(w * 3), w * 3
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 3] if x >= 3 else 0
            up = prev[x]
            c = prev[x - 3] if x >= 3 else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + up) & 255
            elif f == 3:
                line[x] = (line[x] + (a + up) // 2) & 255
            elif f == 4:
                p = a + up - c
                pa, pb, pc = abs(p - a), abs(p - up), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else up if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, b''.join(rows)


wa, ha, a = read_png(sys.argv[1])
wb, hb, b = read_png(sys.argv[2])
if (wa, ha) != (wb, hb):
    sys.exit('the pictures differ in size')
differ = most = over2 = over8 = 0
for k in range(0, len(a), 3):
    d = max(abs(a[k] - b[k]), abs(a[k + 1] - b[k + 1]), abs(a[k + 2] - b[k + 2]))
    differ += d > 0
    over2 += d > 2
    over8 += d > 8
    most = max(most, d)
print(f'{sys.argv[1]}: {differ} pixels differ, at most {most} levels; {over2} by more than 2, {over8} by more than 8')
