#!/usr/bin/env python3
"""Writes a 24-bit uncompressed BMP (as the programs' screenshots are), or a
binary PPM (as the program tests keep their frames), as a PNG.

Usage: bmp_to_png.py IN.BMP|IN.ppm OUT.png
"""
import struct
import sys
import zlib


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise SystemExit(f"{path}: not a bitmap")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 24:
        raise SystemExit(f"{path}: {bits} bits a pixel, not 24")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        at = offset + y * stride
        row = bytearray(data[at:at + width * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]   # BGR to RGB
        rows.append(bytes(row))
    if height > 0:   # stored bottom row first
        rows.reverse()
    return width, abs(height), rows


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # "P6", width, height and the largest value, each after white space,
    # then one white-space byte before the pixels, top row first.
    fields, at = [], 0
    while len(fields) < 4:
        while at < len(data) and data[at:at + 1].isspace():
            at += 1
        start = at
        while at < len(data) and not data[at:at + 1].isspace():
            at += 1
        if start == at:
            raise SystemExit(f"{path}: the header ends early")
        fields.append(data[start:at])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    at += 1
    stride = width * 3
    if len(data) < at + stride * height:
        raise SystemExit(f"{path}: the pixels end early")
    rows = [data[at + y * stride:at + (y + 1) * stride] for y in range(height)]
    return width, height, rows


def read_picture(path):
    with open(path, "rb") as f:
        magic = f.read(2)
    return read_ppm(path) if magic == b"P6" else read_bmp(path)


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    write_png(sys.argv[2], *read_picture(sys.argv[1]))
