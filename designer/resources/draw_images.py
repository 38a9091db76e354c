#!/usr/bin/env python3
"""Draws the palette's 24 x 24 bitmaps (our own pixel art) as 24-bit BMP files.

The bottom-left pixel is the background, which the palette makes transparent.
Run it from this folder after changing a drawing; the BMP files are committed.
"""
import struct

BG = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GRAY = (128, 128, 128)
NAVY = (0, 0, 128)
BLUE = (0, 64, 200)
RED = (192, 0, 0)
GREEN = (0, 128, 0)
YELLOW = (255, 255, 160)
TEAL = (0, 128, 128)


class Img:
    def __init__(self):
        self.p = [[BG] * 24 for _ in range(24)]

    def px(self, x, y, c):
        if 0 <= x < 24 and 0 <= y < 24:
            self.p[y][x] = c

    def fill(self, x1, y1, x2, y2, c):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.px(x, y, c)

    def frame(self, x1, y1, x2, y2, c):
        for x in range(x1, x2 + 1):
            self.px(x, y1, c)
            self.px(x, y2, c)
        for y in range(y1, y2 + 1):
            self.px(x1, y, c)
            self.px(x2, y, c)

    def line(self, x1, y1, x2, y2, c):
        dx, dy = abs(x2 - x1), -abs(y2 - y1)
        sx, sy = (1 if x1 < x2 else -1), (1 if y1 < y2 else -1)
        err = dx + dy
        while True:
            self.px(x1, y1, c)
            if x1 == x2 and y1 == y2:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x1 += sx
            if e2 <= dx:
                err += dx
                y1 += sy

    def pattern(self, x, y, rows, c):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == '#':
                    self.px(x + i, y + j, c)

    def save(self, name):
        row = 24 * 3  # already a multiple of 4
        data = b''.join(bytes(v for px in reversed_row for v in (px[2], px[1], px[0]))
                        for reversed_row in reversed(self.p))
        header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, 24, 24, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        assert len(data) == row * 24
        with open(name + '.bmp', 'wb') as f:
            f.write(header + info + data)


LETTER_A = ["..##..", ".#..#.", "#....#", "#....#", "######", "#....#", "#....#"]
LETTER_G = [".####.", "#....#", "#.....", "#..###", "#....#", "#....#", ".####."]


def band(img, y1, y2, fill=WHITE):
    img.fill(2, y1, 21, y2, fill)
    img.frame(2, y1, 21, y2, BLACK)


def arrow():
    i = Img()
    rows = ["#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#",
            "#....####", "#.#..#", "##..#", "#....#", ".....#", "......#"]
    for j, r in enumerate(rows):
        for k, ch in enumerate(r):
            if ch == '#':
                i.px(7 + k, 4 + j, BLACK)
            elif ch == '.' and k < len(r) and 0 < k and '#' in r[k:] and j < 10:
                i.px(7 + k, 4 + j, WHITE)
    return i


def triangle(left):
    i = Img()
    for k in range(6):
        x = (9 + k) if left else (14 - k)
        i.line(x, 12 - k, x, 12 + k, BLACK)
    return i


def bands():
    out = {}
    i = Img(); band(i, 7, 16); i.fill(4, 10, 12, 11, GRAY); out['TQRBand'] = i
    i = Img(); band(i, 3, 10); band(i, 13, 20, YELLOW); i.fill(5, 16, 12, 17, GRAY); out['TQRSubDetail'] = i
    i = Img(); band(i, 3, 11); i.fill(6, 12, 21, 19, WHITE); i.frame(6, 12, 21, 19, BLUE); out['TQRChildBand'] = i
    i = Img(); band(i, 5, 18); i.pattern(8, 8, LETTER_G, NAVY); out['TQRGroup'] = i
    i = Img(); band(i, 3, 20)
    for y in (6, 10, 14, 18):
        i.fill(5, y, 18, y, GRAY)
    out['TQRStringsBand'] = i
    i = Img(); band(i, 3, 11)
    i.line(8, 14, 8, 19, GREEN); i.line(8, 19, 16, 19, GREEN); i.line(16, 19, 16, 14, GREEN)
    i.line(14, 16, 16, 14, GREEN); i.line(18, 16, 16, 14, GREEN); out['TQRLoopBand'] = i
    return out


def controls():
    out = {}
    i = Img(); i.pattern(9, 8, LETTER_A, BLACK); i.fill(4, 18, 19, 18, GRAY); out['TQRLabel'] = i
    i = Img(); i.pattern(3, 8, LETTER_A, BLACK)
    i.fill(13, 7, 20, 18, YELLOW); i.frame(13, 7, 20, 18, TEAL); i.fill(13, 9, 20, 9, TEAL); i.fill(13, 13, 20, 13, TEAL)
    out['TQRDBText'] = i
    i = Img(); i.pattern(3, 6, ["..##", ".#..", "####", ".#..", ".#..", ".#..", "#..."], BLUE)
    i.pattern(9, 8, ["#...#", ".#.#.", "..#..", ".#.#.", "#...#"], BLACK)
    i.fill(15, 9, 20, 9, RED); i.fill(15, 11, 20, 11, RED); out['TQRExpr'] = i
    i = Img(); i.fill(5, 4, 18, 19, WHITE); i.frame(5, 4, 18, 19, BLACK)
    i.line(11, 7, 11, 12, RED); i.line(11, 12, 15, 12, RED); out['TQRSysData'] = i
    i = Img(); i.fill(4, 3, 19, 20, WHITE); i.frame(4, 3, 19, 20, BLACK)
    for y in (6, 9, 12, 15, 18):
        i.fill(6, y, 17 if y != 18 else 12, y, NAVY)
    out['TQRMemo'] = i
    # The expression memo: a memo's page with the expression's f.
    i = Img(); i.fill(4, 3, 19, 20, WHITE); i.frame(4, 3, 19, 20, BLACK)
    for y in (6, 9, 12):
        i.fill(6, y, 17, y, NAVY)
    i.pattern(7, 14, ["..##", ".#..", "####", ".#..", ".#.."], BLUE)
    out['TQRExprMemo'] = i
    i = Img(); i.fill(4, 3, 19, 20, WHITE); i.frame(4, 3, 19, 20, BLACK)
    i.fill(6, 6, 14, 6, RED); i.fill(6, 9, 17, 9, NAVY); i.fill(6, 12, 11, 12, GREEN); i.fill(6, 15, 16, 15, NAVY)
    out['TQRRichText'] = i
    i = Img(); i.fill(2, 3, 14, 20, WHITE); i.frame(2, 3, 14, 20, BLACK)
    i.fill(4, 6, 11, 6, RED); i.fill(4, 9, 12, 9, NAVY); i.fill(4, 12, 9, 12, GREEN)
    i.fill(15, 9, 21, 20, YELLOW); i.frame(15, 9, 21, 20, TEAL); i.fill(15, 11, 21, 11, TEAL); i.fill(15, 15, 21, 15, TEAL)
    out['TQRDBRichText'] = i
    i = Img(); i.frame(3, 4, 12, 13, BLUE); i.frame(4, 5, 11, 12, BLUE)
    for k in range(8):
        i.line(14 + k, 20, 17 + k // 2, 12 + k, RED)
    i.line(13, 20, 21, 20, RED); i.line(13, 20, 17, 12, RED); i.line(17, 12, 21, 20, RED)
    out['TQRShape'] = i
    def picture(img, x1, y1, x2, y2):
        img.fill(x1, y1, x2, y2, (160, 208, 255)); img.frame(x1, y1, x2, y2, BLACK)
        img.fill(x1 + 1, y2 - 4, x2 - 1, y2 - 1, GREEN)
        img.line(x1 + 2, y2 - 4, x1 + 6, y2 - 9, GREEN); img.line(x1 + 6, y2 - 9, x1 + 10, y2 - 4, GREEN)
        img.fill(x2 - 5, y1 + 2, x2 - 3, y1 + 4, (255, 200, 0))
    i = Img(); picture(i, 2, 4, 21, 19); out['TQRImage'] = i
    i = Img(); picture(i, 2, 4, 15, 19)
    i.fill(16, 9, 21, 20, YELLOW); i.frame(16, 9, 21, 20, TEAL); i.fill(16, 11, 21, 11, TEAL); i.fill(16, 15, 21, 15, TEAL)
    out['TQRDBImage'] = i
    return out


def barcode_and_rotated_label():
    out = {}
    i = Img(); i.fill(2, 5, 21, 18, WHITE)
    for x, w in ((4, 1), (6, 2), (9, 1), (11, 1), (13, 3), (17, 1), (19, 1)):
        i.fill(x, 7, x + w - 1, 16, BLACK)
    out['TQRBarcode'] = i
    i = Img(); i.line(4, 20, 19, 5, GRAY)
    i.pattern(5, 9, ["...#..", "..#.#.", ".#...#", "#.....", ".#....", "..#..."], BLACK)
    i.pattern(11, 4, ["..#.", ".#.#", "#..#", ".##."], NAVY)
    out['TQrRLabel'] = i
    return out


if __name__ == '__main__':
    arrow().save('BARROW')
    triangle(True).save('BLEFT')
    triangle(False).save('BRIGHT')
    for name, image in {**bands(), **controls()}.items():
        image.save(name)
    for name, image in barcode_and_rotated_label().items():
        image.save(name)
