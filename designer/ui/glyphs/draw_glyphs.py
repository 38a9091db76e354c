#!/usr/bin/env python3
"""Draws the designer dialogs' 16 x 16 glyphs (our own pixel art) as 24-bit
BMP files: the frame dialog's side buttons (a dotted square with the sides the
button draws in black) and the window chooser's report and data-module
pictures.

Run it from this folder after changing a drawing; the BMP files are committed.
"""
import struct

BG = (192, 192, 192)
BLACK = (0, 0, 0)
GRAY = (128, 128, 128)
SIZE = 16
LO, HI = 2, 13

SIDES = {"Frame1": "tblr", "Frame2": "t", "Frame3": "b", "Frame4": "l", "Frame5": "r", "Frame10": ""}


def draw(sides):
    p = [[BG] * SIZE for _ in range(SIZE)]
    for i in range(LO, HI + 1):
        dotted = GRAY if i % 2 == 0 else BG
        p[LO][i] = BLACK if "t" in sides else dotted
        p[LO + 1][i] = BLACK if "t" in sides else p[LO + 1][i]
        p[HI][i] = BLACK if "b" in sides else dotted
        p[HI - 1][i] = BLACK if "b" in sides else p[HI - 1][i]
        p[i][LO] = BLACK if "l" in sides else (dotted if p[i][LO] != BLACK else BLACK)
        p[i][LO + 1] = BLACK if "l" in sides else p[i][LO + 1]
        p[i][HI] = BLACK if "r" in sides else (dotted if p[i][HI] != BLACK else BLACK)
        p[i][HI - 1] = BLACK if "r" in sides else p[i][HI - 1]
    return p


def write_bmp(name, p):
    row = SIZE * 3
    pad = (4 - row % 4) % 4
    data = b""
    for y in range(SIZE - 1, -1, -1):
        for (r, g, b) in p[y]:
            data += bytes((b, g, r))
        data += b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name + ".bmp", "wb") as f:
        f.write(header + info + data)


def report():
    white, blue = (255, 255, 255), (0, 64, 200)
    p = [[BG] * SIZE for _ in range(SIZE)]
    for y in range(1, 15):
        for x in range(3, 13):
            p[y][x] = BLACK if x in (3, 12) or y in (1, 14) else white
    for y in (4, 7, 10):
        for x in range(5, 11):
            p[y][x] = blue
    return p


def data_module():
    teal, dark = (0, 160, 160), (0, 96, 96)
    p = [[BG] * SIZE for _ in range(SIZE)]
    for y in range(2, 14):
        for x in range(3, 13):
            p[y][x] = teal
        p[y][3] = p[y][12] = dark
    for y in (2, 6, 10, 13):
        for x in range(3, 13):
            p[y][x] = dark
    return p


for name, sides in SIDES.items():
    write_bmp(name, draw(sides))
write_bmp("Report", report())
write_bmp("DataModule", data_module())
