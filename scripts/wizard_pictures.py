#!/usr/bin/env python3
"""Draws the Query Wizard's page pictures (bitmaps 268 to 274) into Tolvan/query/resources/bitmaps: a
blue band 80 x 200 pixels with one white sign per page (the name, the records, the expression, the
actions, the polygons, the columns, the summary), as 8-bit palette BMP files. Run from the repository's
root; the output is the same at every run."""
import struct
import sys

W, H = 80, 200
PALETTE = [(0x1E + 2 * i, 0x3C + 3 * i, 0x78 + 4 * i) for i in range(16)] + [(255, 255, 255), (255, 200, 40)]
WHITE, GOLD = 16, 17


def blank():
    return [[min(15, (y * 16) // H) for _ in range(W)] for y in range(H)]


def rect(px, x0, y0, x1, y1, c=WHITE):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            px[y][x] = c


def frame(px, x0, y0, x1, y1, c=WHITE):
    rect(px, x0, y0, x1, y0 + 2, c)
    rect(px, x0, y1 - 2, x1, y1, c)
    rect(px, x0, y0, x0 + 2, y1, c)
    rect(px, x1 - 2, y0, x1, y1, c)


def disc(px, cx, cy, r, c=WHITE):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if 0 <= x < W and 0 <= y < H and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                px[y][x] = c


def sign(page, px):
    if page == 1:  # a file with lines of text
        frame(px, 22, 60, 58, 110)
        for y in (72, 82, 92):
            rect(px, 28, y, 52, y + 3)
    elif page == 2:  # a table of records
        frame(px, 16, 62, 64, 108)
        for y in (76, 90):
            rect(px, 16, y, 64, y + 2)
        rect(px, 32, 62, 34, 108)
    elif page == 3:  # brackets around a field
        for x0, x1 in ((18, 30), (50, 62)):
            rect(px, x0 if x0 < 40 else x1 - 4, 62, (x0 + 4) if x0 < 40 else x1, 106)
            rect(px, x0, 62, x1, 66)
            rect(px, x0, 102, x1, 106)
        disc(px, 40, 84, 6, GOLD)
    elif page == 4:  # three ticked boxes
        for y in (62, 80, 98):
            frame(px, 24, y, 38, y + 12)
            rect(px, 27, y + 3, 35, y + 9, GOLD)
            rect(px, 44, y + 5, 60, y + 8)
    elif page == 5:  # a polygon with a point inside
        for i in range(30):
            rect(px, 20 + i, 100 - i, 22 + i, 102 - i)
            rect(px, 50 + i // 2, 72 + i, 52 + i // 2, 74 + i)
        rect(px, 20, 100, 66, 102)
        disc(px, 44, 90, 4, GOLD)
    elif page == 6:  # report columns
        frame(px, 14, 64, 66, 104)
        rect(px, 14, 74, 66, 76)
        for x in (30, 48):
            rect(px, x, 64, x + 2, 104)
        rect(px, 16, 66, 29, 73, GOLD)
    else:  # a flag at the finish
        rect(px, 26, 58, 29, 112)
        for y in range(60, 84, 6):
            for x in range(29, 57, 6):
                c = GOLD if ((x - 29) // 6 + (y - 60) // 6) % 2 == 0 else WHITE
                rect(px, x, y, x + 6, y + 6, c)


def write_bmp(path, px):
    row = (W + 3) & ~3
    pixels = b"".join(bytes(px[y]) + b"\0" * (row - W) for y in range(H - 1, -1, -1))
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(pixels), 2835, 2835, len(PALETTE), 0)
    with open(path, "wb") as out:
        out.write(header + info + palette + pixels)


folder = sys.argv[1] if len(sys.argv) > 1 else "Tolvan/query/resources/bitmaps"
for page in range(1, 8):
    px = blank()
    sign(page, px)
    write_bmp(f"{folder}/{267 + page}.bmp", px)
