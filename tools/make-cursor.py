#!/usr/bin/env python3
"""Draws the start screen's animated cursor and writes it as a RIFF "ACON" file.

Six 32x32 frames in 16 colours, each shown for 15/60 s: a quaver that hops up and down
beside a little keyboard whose keys light in turn. The build makes it; it is never committed:

    tools/make-cursor.py OUT-FILE   # e.g. build/made-assets/Piano.ani
"""
import struct
import sys

SIZE = 32
FRAMES = 6
RATE_JIFFIES = 15  # 1/60 s units

# The sixteen classic VGA colours, as (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, WHITE, GREY, YELLOW, RED, CYAN, MAGENTA = 0, 15, 8, 11, 9, 14, 13
NOTE_COLOURS = [YELLOW, CYAN, MAGENTA, YELLOW, CYAN, MAGENTA]
HOP = [0, 2, 4, 5, 4, 2]  # pixels the note rises in each frame


def draw(frame):
    """Returns (pixels, opaque): 32x32 palette indexes and a mask of drawn pixels, top row first."""
    pixels = [[0] * SIZE for _ in range(SIZE)]
    opaque = [[False] * SIZE for _ in range(SIZE)]

    def put(x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            pixels[y][x] = colour
            opaque[y][x] = True

    # Keyboard: five white keys with a black outline, three black keys; one key lit per frame.
    top, bottom = 20, 31
    for x in range(2, 30):
        put(x, top, BLACK)
        put(x, bottom, BLACK)
    for key in range(5):
        lit = key == frame % 5
        right_edge = 2 + key * 5 + 5 if key < 4 else 29
        for y in range(top + 1, bottom):
            put(right_edge, y, BLACK)
            for x in range(2 + key * 5 + 1, 2 + key * 5 + 5):
                put(x, y, RED if lit else WHITE)
    for y in range(top + 1, bottom):
        put(2, y, BLACK)
    for black in (1, 2, 4):
        x0 = 2 + black * 5 - 1
        for y in range(top + 1, top + 7):
            for x in range(x0, x0 + 3):
                put(x, y, BLACK)

    # Quaver: an oval head, a stem and a flag, hopping.
    rise = HOP[frame]
    colour = NOTE_COLOURS[frame]
    head_y = 15 - rise
    for dy in range(-2, 3):
        half = 3 if abs(dy) < 2 else 2
        for dx in range(-half, half + 1):
            put(12 + dx, head_y + dy, colour)
    for x in (11, 12, 13):  # outline under the head, so it reads on light ground
        put(x, head_y + 3, BLACK)
    for y in range(head_y - 12, head_y):
        put(15, y, colour)
        put(16, y, BLACK)
    for i in range(5):
        put(16 + i, head_y - 12 + i, colour)
        put(17 + i, head_y - 11 + i, colour)
        put(17 + i, head_y - 10 + i, BLACK)
    return pixels, opaque


def cursor_file(pixels, opaque):
    """A .cur file: one 32x32 4-bit image with its AND mask, hot spot at the top left."""
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor_rows = []
    and_rows = []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        row = bytearray()
        for x in range(0, SIZE, 2):
            row.append((pixels[y][x] << 4) | pixels[y][x + 1])
        xor_rows.append(bytes(row))
        mask = 0
        for x in range(SIZE):
            mask = (mask << 1) | (0 if opaque[y][x] else 1)
        and_rows.append(struct.pack(">I", mask))
    xor = b"".join(xor_rows)
    and_mask = b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(and_mask),
                         0, 0, 16, 0)
    image = header + palette + xor + and_mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 0, 0, len(image), 6 + 16)
    return directory + entry + image


def chunk(tag, data):
    padded = data + (b"\0" if len(data) % 2 else b"")
    return tag + struct.pack("<I", len(data)) + padded


def animated_cursor():
    name = chunk(b"INAM", b"Piano\0")
    author = chunk(b"IART", b"Rollavox\0")
    info = chunk(b"LIST", b"INFO" + name + author)
    header = chunk(b"anih", struct.pack("<9I", 36, FRAMES, FRAMES, 0, 0, 0, 0, RATE_JIFFIES, 1))
    icons = b"".join(chunk(b"icon", cursor_file(*draw(f))) for f in range(FRAMES))
    frames = chunk(b"LIST", b"fram" + icons)
    body = b"ACON" + info + header + frames
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-cursor.py OUT-FILE")
    out = sys.argv[1]
    data = animated_cursor()
    with open(out, "wb") as f:
        f.write(data)
    print(f"{out}: {len(data)} bytes, {FRAMES} frames of {SIZE}x{SIZE}, {RATE_JIFFIES}/60 s each")


if __name__ == "__main__":
    main()
