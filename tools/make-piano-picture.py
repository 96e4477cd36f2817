#!/usr/bin/env python3
"""Draws the start screen's picture: an upright piano on black ground, 330 x 308 pixels.

Writes piano.png into the folder given (the build makes it there; it is never committed).
Standard library only; shapes are drawn three times larger and averaged down, which smooths
their edges:  python3 tools/make-piano-picture.py OUT-DIR
"""

import math
import pathlib
import random
import sys

from pngfile import png

WIDTH, HEIGHT = 330, 308
SCALE = 3  # drawn this much larger, then averaged

WOOD_DARK = (52, 20, 12)
WOOD = (104, 42, 24)
WOOD_LIGHT = (150, 70, 40)
PANEL = (84, 32, 18)
BRASS = (214, 170, 72)
BRASS_DARK = (128, 94, 34)
IVORY = (246, 240, 222)
KEY_GAP = (70, 60, 52)
EBONY = (18, 16, 16)
FELT = (120, 16, 24)
PAPER = (238, 232, 208)
INK = (40, 36, 32)


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Canvas:
    def __init__(self):
        self.w, self.h = WIDTH * SCALE, HEIGHT * SCALE
        self.pixels = [[(0.0, 0.0, 0.0)] * self.w for _ in range(self.h)]

    def fill(self, x0, y0, x1, y1, paint, inside=None):
        """Paints the box (picture pixels) with a colour or with paint(u, v) over it, 0..1 each
        way; inside(u, v), when given, says which points of the box belong to the shape."""
        left, top = round(x0 * SCALE), round(y0 * SCALE)
        right, bottom = round(x1 * SCALE), round(y1 * SCALE)
        span_x, span_y = max(1, right - left), max(1, bottom - top)
        for y in range(max(0, top), min(self.h, bottom)):
            v = (y - top + 0.5) / span_y
            row = self.pixels[y]
            for x in range(max(0, left), min(self.w, right)):
                u = (x - left + 0.5) / span_x
                if inside is not None and not inside(u, v):
                    continue
                row[x] = paint(u, v) if callable(paint) else paint

    def ellipse(self, cx, cy, rx, ry, paint):
        self.fill(cx - rx, cy - ry, cx + rx, cy + ry, paint,
                  lambda u, v: (2 * u - 1) ** 2 + (2 * v - 1) ** 2 <= 1)

    def line(self, x0, y0, x1, y1, colour, width=1.0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * SCALE) + 1
        half = width / 2
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            self.fill(x - half, y - half, x + half, y + half, colour)

    def rows(self):
        out = []
        for y in range(HEIGHT):
            row = []
            block = self.pixels[y * SCALE:(y + 1) * SCALE]
            for x in range(WIDTH):
                total = [0.0, 0.0, 0.0]
                for line in block:
                    for pixel in line[x * SCALE:(x + 1) * SCALE]:
                        for c in range(3):
                            total[c] += pixel[c]
                row.append(tuple(min(255, round(c / SCALE ** 2)) for c in total))
            out.append(row)
        return out


def wood(base, shine=0.25, grain_seed=0):
    """Wood lit from the upper left, with faint vertical grain."""
    grain = random.Random(grain_seed)
    waves = [(grain.uniform(8, 30), grain.uniform(0, 6.3), grain.uniform(0.02, 0.06))
             for _ in range(4)]

    def paint(u, v):
        light = shine * (1 - u) * 0.8 + shine * (1 - v) * 0.4
        streak = sum(a * math.sin(f * u * 6.3 + p + 3 * v) for f, p, a in waves)
        return mix(mix(base, WOOD_DARK, 0.35 * u), WOOD_LIGHT, light + streak)
    return paint


def bevelled_panel(c, x0, y0, x1, y1, seed):
    """A sunken panel: light lower-right edge, dark upper-left edge, wood inside."""
    c.fill(x0, y0, x1, y1, WOOD_DARK)
    c.fill(x0 + 2, y0 + 2, x1, y1, WOOD_LIGHT)
    c.fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, wood(PANEL, 0.3, seed))


def sheet_music(c, x0, y0, x1, y1):
    c.fill(x0, y0, x1, y1, lambda u, v: mix(PAPER, (200, 190, 160), 0.5 * u))
    for staff in range(3):
        top = y0 + 6 + staff * 12
        for k in range(5):
            c.fill(x0 + 4, top + k * 1.6, x1 - 4, top + k * 1.6 + 0.5, INK)
        for n in range(5):
            x = x0 + 10 + n * (x1 - x0 - 18) / 5
            y = top + ((n * 7 + staff * 3) % 5) * 1.6
            c.ellipse(x, y + 0.8, 1.6, 1.1, INK)
            c.fill(x + 1.2, y - 5, x + 1.7, y + 0.8, INK)


def keyboard(c, x0, y0, x1, y1):
    whites = 36
    key = (x1 - x0) / whites
    c.fill(x0, y0, x1, y1, KEY_GAP)
    for i in range(whites):
        left = x0 + i * key
        c.fill(left + 0.35, y0, left + key - 0.35, y1,
               lambda u, v: mix(IVORY, (196, 188, 168), max(0.0, v - 0.75) * 3))
    black_length = (y1 - y0) * 0.62
    for i in range(whites - 1):
        if i % 7 in (2, 6):  # no black key between E-F and B-C
            continue
        middle = x0 + (i + 1) * key
        c.fill(middle - key * 0.3, y0, middle + key * 0.3, y0 + black_length,
               lambda u, v: mix(EBONY, (90, 86, 84), 0.5 if 0.3 < u < 0.5 and v < 0.85 else 0))
    c.fill(x0, y0, x1, y0 + 1.5, FELT)  # the felt strip under the fallboard


def main():
    c = Canvas()
    # A faint pool of light on the floor under the piano.
    c.ellipse(165, 286, 150, 12, lambda u, v: mix((28, 24, 22), (0, 0, 0),
                                                  ((2 * u - 1) ** 2 + (2 * v - 1) ** 2) ** 0.5))

    # Cabinet: sides, top lid with a moulding, upper front.
    c.fill(38, 36, 292, 272, wood(WOOD, 0.3, 1))
    c.fill(30, 26, 300, 38, wood(WOOD_LIGHT, 0.35, 2))
    c.fill(30, 26, 300, 28, mix(WOOD_LIGHT, (255, 220, 180), 0.4))
    c.fill(34, 38, 296, 42, WOOD_DARK)
    bevelled_panel(c, 52, 50, 278, 146, 3)
    # A carved medallion and fretwork in the upper panel.
    c.ellipse(165, 70, 26, 12, WOOD_DARK)
    c.ellipse(165, 70, 23, 10, wood(WOOD_LIGHT, 0.2, 4))
    c.ellipse(165, 70, 12, 5, PANEL)
    for side in (-1, 1):
        for k in range(4):
            c.line(165 + side * (40 + k * 20), 60, 165 + side * (50 + k * 20), 80, WOOD_DARK, 1.2)
    # Candle sconces of brass at both sides of the front.
    for x in (64, 266):
        c.fill(x - 1, 92, x + 1, 112, BRASS_DARK)
        c.ellipse(x, 112, 7, 2.5, BRASS)
        c.fill(x - 2.5, 100, x + 2.5, 111, (236, 228, 206))
        c.ellipse(x, 97, 1.5, 3, (255, 214, 120))

    # Music desk with a sheet of music, then the open fallboard.
    sheet_music(c, 118, 100, 212, 146)
    c.fill(56, 146, 274, 154, wood(WOOD_LIGHT, 0.3, 5))
    c.fill(56, 153, 274, 155, WOOD_DARK)
    c.fill(44, 156, 286, 166, wood(WOOD_DARK, 0.4, 6))
    c.fill(150, 159, 180, 161, BRASS)  # the name plate

    # Cheek blocks and the keys.
    c.fill(32, 154, 46, 206, wood(WOOD, 0.35, 7))
    c.fill(284, 154, 298, 206, wood(WOOD, 0.2, 8))
    keyboard(c, 46, 166, 284, 198)
    c.fill(32, 198, 298, 208, wood(WOOD_LIGHT, 0.3, 9))  # the key slip
    c.fill(32, 207, 298, 209, WOOD_DARK)

    # Lower front with its panel, legs and the plinth.
    bevelled_panel(c, 60, 216, 270, 258, 10)
    for x in (36, 278):
        c.fill(x, 209, x + 16, 262, wood(WOOD, 0.35, 11 + x))
        c.fill(x - 2, 256, x + 18, 266, wood(WOOD_LIGHT, 0.3, 12 + x))
    c.fill(34, 262, 296, 278, wood(WOOD, 0.25, 13))
    c.fill(34, 262, 296, 264, WOOD_LIGHT)
    c.fill(34, 276, 296, 278, WOOD_DARK)
    for x in (42, 288):  # castors
        c.ellipse(x, 281, 5, 4, BRASS_DARK)
        c.ellipse(x - 1, 280, 2, 1.5, BRASS)

    # Three brass pedals.
    for x in (145, 165, 185):
        c.fill(x - 1.5, 258, x + 1.5, 266, BRASS_DARK)
        c.ellipse(x, 268, 5, 3,
                  lambda u, v: mix(BRASS, (255, 236, 170), 0.6 if v < 0.4 and u < 0.6 else 0))

    assets = pathlib.Path(sys.argv[1])
    assets.mkdir(parents=True, exist_ok=True)
    (assets / "piano.png").write_bytes(png(c.rows()))


if __name__ == "__main__":
    main()
