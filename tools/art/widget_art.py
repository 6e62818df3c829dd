#!/usr/bin/env python3
"""Draws the widgets' atlas, assets/art/widgets/atlas.png, from short shape descriptions.

Usage: tools/art/widget_art.py [OUTPUT]. The atlas is 1024 x 1024 texels, drawn at 3 x 3 samples a
texel so that edges are smooth. Shapes are described on a 512 x 512 layout and drawn at twice that,
so that icons stay sharp on a phone's screen; the sprites count 200 texels a unit to match. Each
entry of ART is a cell (x, y, size, from the bottom left, as sprites count them) and its shapes,
painted in order over each other:
  ("circle", cx, cy, r, colour)              ("ring", cx, cy, r_outer, r_inner, colour)
  ("rounded", x, y, w, h, radius, colour)    ("poly", [(x, y), ...], colour)
  ("star", cx, cy, r_outer, r_inner, points, turn_degrees, colour)
  ("soft", cx, cy, r, colour)                a disc that fades out from its middle
Coordinates are in the cell's own texels. Frames and buttons are white or grey, for the skins to
tint; icons carry the game's palette. The sprites in assets/art/widgets/*.json name the cells.
"""
import math
import struct
import sys
import zlib

LAYOUT = 512
SCALE = 2
SIZE = LAYOUT * SCALE
SAMPLES = 3

# The palette: lava, night, cream and gold.
LAVA = "#ff7a1a"
LAVA_DEEP = "#e8402a"
LAVA_LIGHT = "#ffb347"
EMBER = "#ffe066"
NIGHT = "#2b1f4f"
DUSK = "#5b3f8c"
CREAM = "#fff4e0"
GOLD = "#ffc93c"
GOLD_DEEP = "#d98b0f"
ROCK = "#7a4a3a"
ROCK_DEEP = "#4e2c26"
GREY = "#c9c2d6"

ART = {
    # Icons, 128 texels each.
    "coin": (0, 384, 128, [
        ("circle", 64, 60, 58, GOLD_DEEP),
        ("circle", 64, 66, 56, "#ffdd66"),
        ("circle", 64, 66, 44, GOLD),
        ("star", 64, 66, 26, 12, 5, 0, GOLD_DEEP),
        ("circle", 44, 90, 8, "#fff3c0"),
    ]),
    "lava": (128, 384, 128, [
        ("poly", [(6, 8), (122, 8), (86, 90), (42, 90)], ROCK),
        ("poly", [(64, 8), (122, 8), (86, 90), (64, 90)], ROCK_DEEP),
        ("rounded", 38, 82, 52, 16, 8, LAVA_DEEP),
        ("poly", [(42, 90), (58, 90), (54, 60), (40, 36), (34, 48)], LAVA),
        ("poly", [(66, 90), (84, 90), (96, 52), (88, 22), (78, 50)], LAVA),
        ("circle", 64, 104, 15, LAVA),
        ("circle", 48, 114, 8, LAVA_LIGHT),
        ("circle", 82, 118, 7, EMBER),
        ("circle", 60, 100, 6, EMBER),
    ]),
    "explosion": (256, 384, 128, [
        ("star", 64, 64, 62, 34, 9, 10, LAVA_DEEP),
        ("star", 64, 64, 46, 26, 9, 30, LAVA),
        ("star", 64, 64, 28, 16, 7, 0, EMBER),
        ("circle", 64, 64, 10, CREAM),
    ]),
    "quake": (384, 384, 128, [
        ("rounded", 6, 6, 116, 52, 14, ROCK),
        ("rounded", 6, 40, 116, 18, 9, "#a0674f"),
        ("poly", [(50, 58), (66, 36), (56, 26), (72, 6), (64, 28), (76, 38), (62, 58)], ROCK_DEEP),
        ("poly", [(14, 70), (34, 112), (40, 70)], ROCK),
        ("poly", [(88, 70), (100, 120), (114, 70)], ROCK),
        ("poly", [(46, 70), (64, 100), (80, 70)], "#a0674f"),
    ]),
    "star": (0, 256, 128, [
        ("star", 64, 62, 60, 28, 5, 0, GOLD_DEEP),
        ("star", 64, 66, 54, 24, 5, 0, GOLD),
        ("star", 64, 70, 24, 11, 5, 0, "#ffe38a"),
    ]),
    "lock": (128, 256, 128, [
        ("ring", 64, 78, 34, 21, DUSK),
        ("rounded", 18, 8, 92, 72, 18, DUSK),
        ("rounded", 24, 14, 80, 60, 14, "#7b5cb8"),
        ("circle", 64, 50, 11, NIGHT),
        ("rounded", 58, 24, 12, 26, 5, NIGHT),
    ]),
    "arrow": (256, 256, 128, [
        ("poly", [(64, 118), (118, 60), (86, 60), (86, 10), (42, 10), (42, 60), (10, 60)], CREAM),
    ]),
    "disc": (384, 256, 128, [("circle", 64, 64, 62, "#ffffff")]),
    # Frames, white for tinting: a pill button with a lip, the same pressed (lip gone, face down),
    # a rounded panel, a small rounded bar and a tooltip arrow.
    "button": (0, 128, 128, [
        ("rounded", 4, 4, 120, 116, 40, "#b8b0c8"),
        ("rounded", 4, 16, 120, 108, 40, "#ffffff"),
        ("rounded", 14, 80, 100, 30, 15, "#ffffff"),
    ]),
    "button_pressed": (128, 128, 128, [
        ("rounded", 4, 4, 120, 110, 40, "#b8b0c8"),
        ("rounded", 4, 8, 120, 106, 40, "#ffffff"),
    ]),
    "panel": (256, 128, 128, [("rounded", 2, 2, 124, 124, 40, "#ffffff")]),
    "bar": (384, 192, 64, [("rounded", 2, 2, 60, 60, 20, "#ffffff")]),
    "tip_arrow": (448, 192, 64, [("poly", [(4, 60), (60, 60), (32, 8)], "#ffffff")]),
    "shine": (384, 128, 64, [("poly", [(20, 0), (40, 0), (44, 64), (24, 64)], "#ffffff")]),
    "glow": (0, 0, 128, [("soft", 64, 64, 63, "#ffffff")]),
    # Pictograms of the biome's row and the results' badges: a toy house for a city, a tick for
    # a city won and a pennant for the biome after the last city.
    "house": (128, 0, 128, [
        ("rounded", 26, 10, 76, 62, 8, CREAM),
        ("poly", [(12, 66), (64, 116), (116, 66), (104, 56), (64, 94), (24, 56)], LAVA_DEEP),
        ("poly", [(24, 66), (64, 104), (104, 66)], LAVA),
        ("rounded", 84, 84, 14, 26, 3, ROCK),
        ("rounded", 52, 10, 24, 34, 6, ROCK),
        ("rounded", 34, 44, 16, 16, 4, DUSK),
        ("rounded", 78, 44, 16, 16, 4, DUSK),
    ]),
    "check": (256, 0, 128, [
        ("circle", 64, 60, 60, "#2f9e5b"),
        ("circle", 64, 66, 56, "#4cd07d"),
        ("poly", [(30, 70), (46, 86), (58, 72), (92, 106), (106, 92), (58, 44)], CREAM),
    ]),
    "flag": (384, 0, 128, [
        ("rounded", 22, 8, 14, 112, 6, ROCK),
        ("circle", 29, 118, 9, GOLD),
        ("poly", [(36, 112), (112, 90), (36, 62)], LAVA),
        ("poly", [(36, 112), (80, 100), (36, 86)], LAVA_LIGHT),
    ]),
}


def colour(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def inside_poly(x, y, points):
    hit = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def star_points(cx, cy, outer, inner, points, turn):
    result = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(90 + turn + k * 180 / points)
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return result


def covers(shape, x, y):
    kind = shape[0]
    if kind == "circle":
        _, cx, cy, r, _ = shape
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "ring":
        _, cx, cy, ro, ri, _ = shape
        d = (x - cx) ** 2 + (y - cy) ** 2
        return ri * ri <= d <= ro * ro
    if kind == "rounded":
        _, left, bottom, w, h, radius, _ = shape
        if not (left <= x <= left + w and bottom <= y <= bottom + h):
            return False
        nx = min(max(x, left + radius), left + w - radius)
        ny = min(max(y, bottom + radius), bottom + h - radius)
        return (x - nx) ** 2 + (y - ny) ** 2 <= radius * radius
    if kind == "poly":
        return inside_poly(x, y, shape[1])
    if kind == "star":
        return inside_poly(x, y, shape[-1])
    raise ValueError(kind)


def prepared(shapes):
    """Shapes with their colours decoded and stars turned into polygons."""
    result = []
    for shape in shapes:
        if shape[0] == "star":
            _, cx, cy, ro, ri, n, turn, c = shape
            result.append(("star", colour(c), star_points(cx, cy, ro, ri, n, turn)))
        else:
            result.append(shape[:-1] + (colour(shape[-1]),))
    return result


def soft_alpha(shape, x, y):
    _, cx, cy, r, _ = shape
    d = math.sqrt((x - cx) ** 2 + (y - cy) ** 2) / r
    return max(0.0, 1 - d) ** 1.6


def paint_cell(pixels, left, bottom, size, shapes):
    shapes = prepared(shapes)
    for ty in range(size * SCALE):
        for tx in range(size * SCALE):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (tx + (sx + 0.5) / SAMPLES) / SCALE
                    y = (ty + (sy + 0.5) / SAMPLES) / SCALE
                    found, alpha = None, 1.0
                    for shape in shapes:
                        if shape[0] == "star":
                            if inside_poly(x, y, shape[2]):
                                found, alpha = shape[1], 1.0
                        elif shape[0] == "soft":
                            found, alpha = shape[-1], soft_alpha(shape, x, y)
                        elif covers(shape, x, y):
                            found, alpha = shape[-1], 1.0
                    if found and alpha > 0:
                        for i in range(3):
                            total[i] += found[i] * alpha
                        total[3] += alpha
            n = SAMPLES * SAMPLES
            if total[3]:
                rgb = [total[i] / total[3] for i in range(3)]
                pixels[(bottom * SCALE + ty) * SIZE + left * SCALE + tx] = rgb + [total[3] / n]


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = []
    for y in reversed(range(SIZE)):  # PNG rows go from the top down
        row = bytearray(b"\0")
        for x in range(SIZE):
            p = pixels[y * SIZE + x]
            row += bytes(round(v * 255) for v in p)
        rows.append(bytes(row))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "assets/art/widgets/atlas.png"
    # Transparent texels are white, so that filtering never darkens edges.
    pixels = [[1.0, 1.0, 1.0, 0.0] for _ in range(SIZE * SIZE)]
    for left, bottom, size, shapes in ART.values():
        paint_cell(pixels, left, bottom, size, shapes)
    with open(output, "wb") as file:
        file.write(png(pixels))


if __name__ == "__main__":
    main()
