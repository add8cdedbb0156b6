#!/usr/bin/env python3
"""Writes the home-screen icon at a size: a parking sign, a white P on the game's blue.
Usage: icon.py SIZE OUT.png"""
import struct
import sys
import zlib


def inside_p(x, y):
    """Whether (x, y), both 0..1 of the icon, lies in the letter (a bar and a bowl)."""
    if 0.30 <= x <= 0.43 and 0.18 <= y <= 0.82:
        return True
    cx, cy, outer, inner = 0.50, 0.39, 0.215, 0.09
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    if x >= cx and inner ** 2 <= d2 <= outer ** 2:
        return True
    # the bowl's straight top and bottom between the bar and the curve
    return 0.43 <= x <= cx and (cy - outer <= y <= cy - inner or cy + inner <= y <= cy + outer)


def pixel(size, px, py):
    # four samples a pixel smooth the edges
    hits = sum(inside_p((px + dx) / size, (py + dy) / size) for dx in (0.25, 0.75) for dy in (0.25, 0.75))
    a = hits / 4
    blue, white = (0x14, 0x21, 0x3d), (0xff, 0xff, 0xff)
    return bytes(round(b + (w - b) * a) for b, w in zip(blue, white)) + b"\xff"


def png(size):
    rows = b"".join(b"\x00" + b"".join(pixel(size, x, y) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    size, out = int(sys.argv[1]), sys.argv[2]
    with open(out, "wb") as f:
        f.write(png(size))
