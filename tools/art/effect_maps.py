#!/usr/bin/env python3
"""Draws the maps that the screen effects sample, into assets/art/effects/.

Usage: tools/art/effect_maps.py [FOLDER]. Both are 64 x 64 texels and tile seamlessly:
  dissolve_mask  grey value noise of 8 x 8 cells, smoothly interpolated: where the image
                 dissolves first (dark) and last (light)
  deform_map     red and green push each texel round the middle in a swirl (0.5 holds it
                 still); blue is the distance from the middle, so the swirl spreads outward
"""
import math
import os
import random
import struct
import sys
import zlib

SIZE = 64
CELLS = 8


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + \
        chunk(b"IEND", b"")


def value_noise():
    generator = random.Random(7)
    lattice = [[generator.random() for _ in range(CELLS)] for _ in range(CELLS)]

    def at(x, y):
        fx, fy = x / SIZE * CELLS, y / SIZE * CELLS
        ix, iy = int(fx), int(fy)
        tx, ty = fx - ix, fy - iy
        sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        corner = lambda i, j: lattice[(iy + j) % CELLS][(ix + i) % CELLS]
        top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx
        bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx
        return top + (bottom - top) * sy
    return at


def swirl(x, y):
    dx, dy = (x + 0.5) / SIZE - 0.5, (y + 0.5) / SIZE - 0.5
    distance = math.hypot(dx, dy)
    turn = math.atan2(dy, dx) + math.pi / 2
    strength = min(1.0, distance * 2)
    return (0.5 + 0.5 * strength * math.cos(turn), 0.5 + 0.5 * strength * math.sin(turn),
            min(1.0, distance * 1.4))


def write(folder, name, colour):
    # PNG rows go from the top down.
    rows = [b"".join(bytes(round(v * 255) for v in colour(x, y)) + b"\xff" for x in range(SIZE))
            for y in reversed(range(SIZE))]
    with open(os.path.join(folder, name + ".png"), "wb") as file:
        file.write(png(rows))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "assets/art/effects"
    os.makedirs(folder, exist_ok=True)
    noise = value_noise()
    write(folder, "dissolve_mask", lambda x, y: (noise(x, y),) * 3)
    write(folder, "deform_map", swirl)


if __name__ == "__main__":
    main()
