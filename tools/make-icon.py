#!/usr/bin/env python3
"""Draws the program's icon as a scalable SVG: a quaver over a few piano keys on a rounded tile.

The build makes it and renders the PNG sizes from it; it is never committed:

    tools/make-icon.py OUT-FILE   # e.g. build/made-assets/icon/io.github.rollavox.Rollavox.svg
"""
import sys

SIZE = 256  # the drawing's own units; the picture scales to any size
TILE_MARGIN = 16
TILE_RADIUS = 40

# Keyboard: four white keys across the lower half of the tile, three black keys between them.
KEYS_LEFT, KEYS_TOP, KEYS_BOTTOM = 40, 132, 216
WHITE_KEYS = 4
WHITE_WIDTH = (SIZE - 2 * KEYS_LEFT) // WHITE_KEYS
BLACK_WIDTH, BLACK_HEIGHT = 26, 50
LIT_KEY = 1  # the key the note above is sounding


def rect(x, y, width, height, fill, radius=0, extra=""):
    rounded = f' rx="{radius}"' if radius else ""
    return (f'<rect x="{x}" y="{y}" width="{width}" height="{height}"{rounded} '
            f'fill="{fill}"{extra}/>')


def tile():
    inner = SIZE - 2 * TILE_MARGIN
    return [
        '<defs><linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#3b5bdb"/><stop offset="1" stop-color="#1c2f8a"/>'
        '</linearGradient></defs>',
        rect(TILE_MARGIN, TILE_MARGIN, inner, inner, "url(#tile)", TILE_RADIUS),
    ]


def keyboard():
    shapes = []
    height = KEYS_BOTTOM - KEYS_TOP
    for key in range(WHITE_KEYS):
        x = KEYS_LEFT + key * WHITE_WIDTH
        fill = "#ffd43b" if key == LIT_KEY else "#ffffff"
        shapes.append(rect(x + 2, KEYS_TOP, WHITE_WIDTH - 4, height, fill, 6))
    for gap in range(1, WHITE_KEYS):
        x = KEYS_LEFT + gap * WHITE_WIDTH - BLACK_WIDTH // 2
        shapes.append(rect(x, KEYS_TOP, BLACK_WIDTH, BLACK_HEIGHT, "#14161c", 4))
    return shapes


def quaver():
    # A filled head, a stem rising from its right side and a flag curling down from the top.
    head_x, head_y = 104, 100
    stem_x = head_x + 19
    top = 36
    return [
        f'<ellipse cx="{head_x}" cy="{head_y}" rx="22" ry="16" '
        f'transform="rotate(-20 {head_x} {head_y})" fill="#ffd43b"/>',
        rect(stem_x - 3, top, 7, head_y - top, "#ffd43b"),
        f'<path d="M {stem_x + 4} {top} C {stem_x + 10} {top + 22} {stem_x + 44} {top + 26} '
        f'{stem_x + 34} {top + 62} C {stem_x + 36} {top + 36} {stem_x + 18} {top + 32} '
        f'{stem_x + 4} {top + 26} Z" fill="#ffd43b"/>',
    ]


def svg():
    shapes = tile() + keyboard() + quaver()
    body = "\n  ".join(shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n  {body}\n</svg>\n')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "w", encoding="utf-8", newline="\n") as out:
        out.write(svg())


if __name__ == "__main__":
    main()
