#!/usr/bin/env python3
"""Draws the game's icon, install/cinderfall.png: a volcano erupting over an orange ground.

Usage: tools/art/app_icon.py [OUTPUT]. 256 x 256 pixels, drawn at 4 x 4 samples a pixel so that
edges are smooth, in a rounded square with a transparent outside. Coordinates below are in pixels
from the top left.
"""
import math
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4

SKY_TOP = (255, 176, 64)
SKY_BOTTOM = (255, 122, 26)
GROUND = (232, 64, 42)
ROCK = (74, 52, 58)
ROCK_SHADE = (52, 36, 44)
LAVA = (255, 208, 64)
LAVA_DEEP = (255, 122, 26)
EMBER = (255, 240, 170)
SMOKE = (96, 74, 82)


def rounded_square(x, y, radius=44):
    """Whether (x, y) lies inside the icon's rounded square."""
    cx = min(max(x, radius), SIZE - radius)
    cy = min(max(y, radius), SIZE - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def cone(x, y):
    """The volcano: a cone from its crater (y 92) down to its foot (y 212), 0 outside it."""
    if y < 92 or y > 212:
        return 0
    t = (y - 92) / 120
    half = 22 + t * 98
    return 1 if abs(x - 128) <= half else 0


def lava(x, y):
    """Two streams running down from the crater, wavering as they go, and its lake."""
    if 84 <= y <= 96 and abs(x - 128) <= 24 - (y - 84) * 0.2:
        return 1
    if y < 92 or y > 200:
        return 0
    t = (y - 92) / 108
    for side, phase in ((-1, 0.0), (1, 1.7)):
        centre = 128 + side * (6 + t * 46) + 5 * math.sin(t * 9 + phase)
        if abs(x - centre) <= 7 - t * 3:
            return 1
    return 0


def plume(x, y):
    """Over the crater: 3 for the fire's bright heart, 2 for its flames, 1 for smoke, 0 for none."""
    for cx, cy, r in ((128, 72, 15), (116, 62, 11), (141, 60, 12), (128, 50, 10)):
        if (x - cx) ** 2 + (y - cy) ** 2 <= (r * 0.55) ** 2:
            return 3
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return 2
    for cx, cy, r in ((110, 36, 17), (136, 28, 20), (158, 40, 14), (92, 48, 11)):
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return 1
    return 0


def ember(x, y):
    for cx, cy in ((82, 38), (176, 26), (196, 70), (62, 82), (150, 14)):
        if (x - cx) ** 2 + (y - cy) ** 2 <= 16:
            return True
    return False


def colour_at(x, y):
    """The colour of one sample, or None outside the icon."""
    if not rounded_square(x, y):
        return None
    if y >= 204:
        colour = GROUND
    else:
        t = y / 204
        colour = tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))
    if ember(x, y):
        colour = EMBER
    kind = plume(x, y)
    if kind == 1:
        colour = SMOKE
    elif kind == 2:
        colour = LAVA_DEEP
    elif kind == 3:
        colour = LAVA
    if cone(x, y):
        colour = ROCK_SHADE if x > 128 + (y - 92) * 0.25 else ROCK
    if lava(x, y):
        colour = LAVA if y < 150 else LAVA_DEEP
    return colour


def draw():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # no filter
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
            n = SAMPLES * SAMPLES
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    output = sys.argv[1] if len(sys.argv) > 1 else "install/cinderfall.png"
    with open(output, "wb") as file:
        file.write(png(draw()))
