#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes outflow.png, the scene's picture of liquid running out of a pipette:
177 x 196 pixels, a pale blue cone of falling liquid on white, narrow at the
top and white in its outer columns (the scene copies it with a bitwise AND, so
white leaves the scene unchanged and the blue channel stays full so that the
stream vanishes into the liquid it falls into). Standard library only; the
output is the same on every run."""

import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 177, 196
CENTRE = 75.0  # the scene copies the columns 0..149


def half_width(y):
    # 28 pixels wide at the top, widening downwards; never nearer than
    # 11 columns to the left edge or 37 to the right one.
    return min(14.0 + 0.42 * y, 64.0)


def colour(x, y):
    half = half_width(y)
    u = (x + 0.5 - CENTRE) / half
    if abs(u) > 1.0:
        return (255, 255, 255)
    # Vertical streaks that wander slowly, darker towards the rim.
    streak = 0.5 + 0.5 * math.sin(0.9 * x + 2.5 * math.sin(0.045 * y + 0.3 * x))
    rim = abs(u) ** 3
    shade = 0.55 * streak + 0.45 * rim
    red = int(round(205 - 70 * shade))
    green = int(round(228 - 45 * shade))
    return (red, green, 255)


def png(width, height, pixel):
    rows = b"".join(
        b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height)
    )

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "outflow.png"
    with open(target, "wb") as out:
        out.write(png(WIDTH, HEIGHT, colour))
