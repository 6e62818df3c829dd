#!/usr/bin/env python3
"""Draws the interface atlas, assets/art/ui/atlas.png, from a few shapes and colours.

Usage: tools/art/ui_atlas.py [OUTPUT]. The atlas is 128 x 128 texels; each shape is drawn at
4 x 4 samples a texel, so its edges are smooth. Sprites in assets/art/ui/*.json cut it up:
  panel   (0, 64)   a white rounded square, corners of radius 20
  button  (64, 64)  a white pill with a grey lip along its bottom
  coin    (0, 0)    a gold coin with a darker rim
  ember   (64, 0)   an orange diamond
Rectangles are given from the bottom left, as sprites count them.
"""
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4


def rounded(x, y, left, bottom, width, height, radius):
    cx = min(max(x, left + radius), left + width - radius)
    cy = min(max(y, bottom + radius), bottom + height - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and left <= x <= left + width and \
        bottom <= y <= bottom + height


def shade(x, y):
    """The colour (r, g, b, a), 0 to 1, at a point in texels from the bottom left."""
    if y >= 64 and x < 64:
        if rounded(x, y, 2, 66, 60, 60, 20):
            return (1, 1, 1, 1)
    elif y >= 64:
        if rounded(x, y, 66, 66, 60, 60, 28):
            lip = not rounded(x, y, 66, 72, 60, 54, 27)
            return (0.78, 0.78, 0.8, 1) if lip else (1, 1, 1, 1)
    elif x < 64:
        d = ((x - 32) ** 2 + (y - 32) ** 2) ** 0.5
        if d <= 28:
            if d > 22:
                return (0.85, 0.55, 0.1, 1)
            shine = 1 if (x - 26) ** 2 + (y - 38) ** 2 < 36 else 0
            return (1, 0.82 + 0.15 * shine, 0.25 + 0.5 * shine, 1)
    else:
        if abs(x - 96) / 22 + abs(y - 32) / 28 <= 1:
            return (1, 0.45, 0.12, 1) if x < 96 else (0.95, 0.3, 0.08, 1)
    return None


def pixel(x, y):
    total = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            c = shade(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
            if c:
                for i in range(3):
                    total[i] += c[i] * c[3]
                total[3] += c[3]
    n = SAMPLES * SAMPLES
    alpha = total[3] / n
    # Colour of the covered part (white where nothing is), so that filtering never darkens edges.
    rgb = [total[i] / total[3] if total[3] else 1 for i in range(3)]
    return bytes(round(v * 255) for v in rgb + [alpha])


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + \
        chunk(b"IEND", b"")


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "assets/art/ui/atlas.png"
    # PNG rows go from the top down.
    rows = [b"".join(pixel(x, y) for x in range(SIZE)) for y in reversed(range(SIZE))]
    with open(output, "wb") as file:
        file.write(png(rows))


if __name__ == "__main__":
    main()
