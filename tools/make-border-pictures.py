#!/usr/bin/env python3
"""Draws the main window's border pictures: a dark strip with a wavy light line along it.

Writes border-vertical.png (11 x 232, beside the lyrics box) and border-horizontal.png
(623 x 11, above it) into the folder given; the build makes them there, they are never
committed. Standard library only:  python3 tools/make-border-pictures.py OUT-DIR
"""

import math
import pathlib
import sys

from pngfile import png

GROUND_EDGE = (10, 8, 26)
GROUND_MIDDLE = (30, 24, 62)
LINE = (236, 214, 150)
WAVELENGTH = 29.0  # pixels along the strip
AMPLITUDE = 2.6  # pixels across the strip
HALF_THICKNESS = 0.7


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def strip(length, breadth):
    """Rows across x columns along, for a strip lying along its length."""
    centre = (breadth - 1) / 2.0
    rows = []
    for across in range(breadth):
        row = []
        # Darker towards both long edges, so the strip reads as a frame.
        depth = 1.0 - abs(across - centre) / (centre + 0.5)
        for along in range(length):
            ground = mix(GROUND_EDGE, GROUND_MIDDLE, depth)
            wave = centre + AMPLITUDE * math.sin(2.0 * math.pi * along / WAVELENGTH)
            distance = abs(across - wave)
            coverage = min(1.0, max(0.0, HALF_THICKNESS + 0.5 - distance))
            row.append(mix(ground, LINE, coverage))
        rows.append(row)
    return rows


def transpose(rows):
    return [list(column) for column in zip(*rows)]


def main():
    assets = pathlib.Path(sys.argv[1])
    assets.mkdir(parents=True, exist_ok=True)
    (assets / "border-horizontal.png").write_bytes(png(strip(623, 11)))
    (assets / "border-vertical.png").write_bytes(png(transpose(strip(232, 11))))


if __name__ == "__main__":
    main()
