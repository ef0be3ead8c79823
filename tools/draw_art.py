#!/usr/bin/env python3
"""Draws Zorbel's bitmaps and icons from simple shapes and writes them to src/res/art.

Every picture is drawn on a 16-unit grid and scaled, so the 16- and 32-pixel strips show
the same things. Each bitmap is also drawn at 125, 150 and 200 % of its size, for screens of
120, 144 and 192 DPI (files named with the percentage: net-150.bmp), and the icons hold those
sizes too. Run it after changing a picture and commit the files it writes.
"""
import math
import os
import struct

TEAL = (0, 128, 128)
GREY = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
DARK = (128, 128, 128)
LIGHT = (224, 224, 224)
NAVY = (0, 0, 128)
BLUE = (0, 96, 224)
SKY = (96, 176, 255)
YELLOW = (255, 255, 0)
GOLD = (224, 176, 32)
GREEN = (0, 160, 0)
DKGREEN = (0, 100, 0)
RED = (224, 0, 0)
SKIN = (248, 200, 152)
BROWN = (160, 96, 32)
MANILA = (248, 216, 120)
CYAN = (0, 200, 200)
ORANGE = (255, 140, 0)
PURPLE = (160, 32, 200)


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.put(ox + x, oy + y, other.px[y][x])


class Pen:
    """Draws on a canvas in grid units of `s` pixels, at an offset."""

    def __init__(self, canvas, s, ox=0, oy=0):
        self.c, self.s, self.ox, self.oy = canvas, s, ox, oy

    def rect(self, x0, y0, x1, y1, c):  # filled, inclusive grid units
        s = self.s
        for y in range(int(y0 * s), int((y1 + 1) * s)):
            for x in range(int(x0 * s), int((x1 + 1) * s)):
                self.c.put(self.ox + x, self.oy + y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0, c)
        self.rect(x0, y1, x1, y1, c)
        self.rect(x0, y0, x0, y1, c)
        self.rect(x1, y0, x1, y1, c)

    def box(self, x0, y0, x1, y1, fill, edge=BLACK):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def dot(self, x, y, c):
        self.rect(x, y, x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            self.dot(round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t), c)

    def disc(self, cx, cy, r, c, edge=None):
        s = self.s
        for y in range(int((cy - r - 1) * s), int((cy + r + 2) * s)):
            for x in range(int((cx - r - 1) * s), int((cx + r + 2) * s)):
                d = math.hypot((x + 0.5) / s - (cx + 0.5), (y + 0.5) / s - (cy + 0.5))
                if d <= r + 0.5:
                    col = edge if edge and d > r + 0.5 - max(1, round(s)) / s else c
                    self.c.put(self.ox + x, self.oy + y, col)


# Pictures, each drawn on the 16-unit grid.

def computer(p, screen=SKY):
    p.box(2, 1, 13, 9, LIGHT)
    p.box(4, 3, 11, 7, screen)
    p.rect(6, 10, 9, 10, DARK)
    p.box(2, 11, 13, 14, LIGHT)
    p.rect(9, 12, 11, 12, GREEN)


def small_computer(p, x, y, screen=SKY):
    p.box(x, y, x + 6, y + 4, LIGHT)
    p.rect(x + 1, y + 1, x + 5, y + 3, screen)
    p.rect(x + 2, y + 5, x + 4, y + 5, DARK)
    p.box(x, y + 6, x + 6, y + 7, LIGHT)


def network_cable(p):
    p.rect(0, 7, 15, 8, BLUE)
    p.box(1, 4, 5, 11, GOLD)
    p.rect(2, 5, 4, 5, BLACK)
    p.box(10, 4, 14, 11, GOLD)
    p.rect(11, 10, 13, 10, BLACK)
    p.rect(6, 6, 9, 9, NAVY)


def computer_group(p):
    small_computer(p, 0, 0)
    small_computer(p, 8, 0)
    small_computer(p, 4, 8)


def folder(p, x=2, y=3):
    p.box(x, y, x + 5, y + 2, MANILA)
    p.box(x, y + 2, x + 11, y + 8, MANILA)


def shared_folder(p):
    folder(p, 3, 1)
    # the hand that holds it out
    p.box(1, 11, 12, 13, SKIN)
    p.rect(12, 12, 15, 13, BLUE)
    p.rect(3, 10, 9, 10, SKIN)
    p.line(3, 10, 3, 12, BLACK)


def person(p, x=4, shirt=BLUE, head=SKIN):
    p.disc(x + 3.5, 3.5, 2.5, head, BLACK)
    p.box(x, 8, x + 7, 15, shirt)


def head_profile(p, c=DARK):
    p.disc(7, 6, 4.5, c, BLACK)
    p.rect(3, 6, 4, 8, c)
    p.rect(2, 7, 2, 8, c)
    p.rect(6, 11, 10, 14, c)
    p.dot(5, 5, WHITE)


def two_people(p):
    person(p, 0, GREEN)
    person(p, 8, BLUE)


def person_at_computer(p):
    p.box(6, 1, 15, 8, LIGHT)
    p.rect(7, 2, 14, 7, SKY)
    p.disc(3, 6, 2, SKIN, BLACK)
    p.box(0, 10, 7, 15, RED)
    p.box(8, 11, 15, 13, LIGHT)


def globe(p, cx=9, cy=6, r=5.5):
    p.disc(cx, cy, r, BLUE, NAVY)
    p.rect(cx - 3, cy - 3, cx, cy - 1, GREEN)
    p.rect(cx + 1, cy + 1, cx + 3, cy + 3, GREEN)
    p.line(cx - r, cy, cx + r, cy, SKY)


def person_at_globe(p):
    globe(p, 10, 5, 5)
    p.disc(3, 6, 2, SKIN, BLACK)
    p.box(0, 10, 7, 15, GREEN)


def unknown_head(p):
    p.disc(7, 6, 4.5, WHITE, BLACK)
    p.rect(6, 11, 10, 14, WHITE)
    p.frame(6, 11, 10, 14, BLACK)
    p.rect(6, 3, 8, 3, RED)
    p.rect(9, 4, 9, 5, RED)
    p.rect(7, 6, 8, 6, RED)
    p.rect(7, 7, 7, 7, RED)
    p.rect(7, 9, 7, 9, RED)


def gear(p, cx, cy, r, c):
    for k in range(8):
        a = k * math.pi / 4
        p.rect(round(cx + math.cos(a) * r) - 0.0, round(cy + math.sin(a) * r), round(cx + math.cos(a) * r), round(cy + math.sin(a) * r), c)
    p.disc(cx, cy, r - 1, c, BLACK)
    p.disc(cx, cy, 0.6, WHITE)


def gears(p):
    gear(p, 5, 5, 4, GOLD)
    gear(p, 11, 11, 3.5, DARK)


def juggling_hands(p):
    p.disc(3, 2, 1.2, RED)
    p.disc(8, 1, 1.2, YELLOW)
    p.disc(12, 3, 1.2, GREEN)
    p.disc(7.5, 5, 1.2, BLUE)
    p.box(0, 10, 5, 14, WHITE)
    p.box(10, 10, 15, 14, WHITE)
    p.rect(1, 8, 2, 9, WHITE)
    p.rect(13, 8, 14, 9, WHITE)


def printer(p):
    p.box(4, 1, 11, 6, WHITE)
    p.rect(5, 3, 10, 3, DARK)
    p.box(1, 6, 14, 12, LIGHT)
    p.rect(11, 8, 12, 8, GREEN)
    p.box(3, 11, 12, 14, WHITE)


def monitor(p):
    p.box(1, 1, 14, 11, LIGHT)
    p.box(3, 3, 12, 9, NAVY)
    p.rect(4, 4, 6, 4, SKY)
    p.rect(6, 12, 9, 12, DARK)
    p.rect(3, 13, 12, 14, DARK)


def globe_computer(p, spark=False):
    globe(p, 10, 5, 5)
    small_computer(p, 0, 7)
    if spark:
        p.line(12, 9, 15, 15, YELLOW)
        p.line(15, 9, 12, 15, YELLOW)
        p.rect(13, 11, 14, 13, YELLOW)


def globe_on_stand(p):
    globe(p, 7.5, 6, 5.5)
    p.rect(7, 12, 8, 13, BROWN)
    p.rect(3, 14, 12, 15, BROWN)


def disk_drive(p, y=5):
    p.box(1, y, 14, y + 5, LIGHT)
    p.rect(3, y + 2, 9, y + 2, BLACK)
    p.rect(12, y + 3, 12, y + 3, GREEN)


def stacked_drives(p):
    disk_drive(p, 2)
    disk_drive(p, 9)


def floppy_drive(p):
    disk_drive(p, 8)
    p.box(4, 1, 11, 8, NAVY)
    p.rect(6, 1, 9, 3, LIGHT)
    p.rect(5, 6, 10, 8, WHITE)


def cd_drive(p):
    disk_drive(p, 9)
    p.disc(7.5, 4.5, 4, LIGHT, DARK)
    p.disc(7.5, 4.5, 1, WHITE, BLACK)


def letter_r(p, x, c):
    p.rect(x, 3, x, 12, c)
    p.rect(x, 3, x + 3, 3, c)
    p.rect(x + 4, 4, x + 4, 6, c)
    p.rect(x, 7, x + 3, 7, c)
    p.line(x + 1, 8, x + 4, 12, c)


def letter_w(p, x, c):
    p.line(x, 3, x + 1, 12, c)
    p.line(x + 1, 12, x + 3, 7, c)
    p.line(x + 3, 7, x + 5, 12, c)
    p.line(x + 5, 12, x + 6, 3, c)


def read_mark(p):
    letter_r(p, 5, GREEN)


def read_write_mark(p):
    letter_r(p, 1, GREEN)
    letter_w(p, 8, RED)


def head_and_shoulders(p):
    p.disc(7.5, 4, 3, SKIN, BLACK)
    p.box(2, 9, 13, 15, BLUE)


# Toolbar glyphs (16 x 15 on light grey).

def tb_large(p):
    p.box(1, 1, 6, 6, SKY, NAVY)
    p.box(9, 1, 14, 6, SKY, NAVY)
    p.rect(1, 9, 6, 9, BLACK)
    p.rect(9, 9, 14, 9, BLACK)
    p.box(1, 11, 6, 13, SKY, NAVY)
    p.box(9, 11, 14, 13, SKY, NAVY)


def tb_small(p):
    for y in (2, 7, 12):
        p.box(1, y - 1, 3, y + 1, SKY, NAVY)
        p.rect(5, y, 7, y, BLACK)
        p.box(9, y - 1, 11, y + 1, SKY, NAVY)
        p.rect(13, y, 14, y, BLACK)


def tb_list(p):
    for y in (2, 6, 10):
        p.box(1, y, 2, y + 1, SKY, NAVY)
        p.rect(4, y, 6, y, BLACK)
        p.box(9, y, 10, y + 1, SKY, NAVY)
        p.rect(12, y, 14, y, BLACK)


def tb_details(p):
    p.rect(1, 1, 14, 2, DARK)
    for y in (5, 8, 11):
        p.box(1, y, 2, y + 1, SKY, NAVY)
        p.rect(4, y, 8, y, BLACK)
        p.rect(10, y, 14, y, BLACK)


def tb_refresh(p):
    for k in range(40):
        a = math.pi * 0.25 + k * math.pi * 1.5 / 40
        p.dot(round(7.5 + math.cos(a) * 5), round(7 + math.sin(a) * 5), GREEN)
        p.dot(round(7.5 + math.cos(a) * 4), round(7 + math.sin(a) * 4), GREEN)
    p.rect(11, 1, 13, 3, GREEN)
    p.rect(13, 4, 13, 4, GREEN)


def tb_stop(p):
    p.disc(7, 7, 6, RED, (128, 0, 0))
    p.rect(4, 6, 11, 8, WHITE)


def tb_about(p):
    p.box(2, 1, 13, 10, YELLOW, BLACK)
    p.rect(4, 10, 5, 13, BLACK)
    p.rect(6, 3, 9, 3, NAVY)
    p.rect(10, 4, 10, 5, NAVY)
    p.rect(8, 6, 9, 6, NAVY)
    p.rect(7, 7, 7, 7, NAVY)
    p.rect(7, 9, 7, 9, NAVY)


def blank(p):
    pass


# Files.

def strip(pictures, size, height=None, bg=TEAL):
    height = height or size
    c = Canvas(size * len(pictures), height, bg)
    for i, draw in enumerate(pictures):
        draw(Pen(c, size / 16, i * size, 0))
    return c


# The drawings of every bitmap, in percent of its size at 96 DPI; the first has the plain name.
PERCENTS = (100, 125, 150, 200)


def scaled(pixels, percent):
    return int(pixels * percent / 100 + 0.5)


def write_drawings(out, name, pictures, size, height=None, bg=TEAL):
    for percent in PERCENTS:
        suffix = "" if percent == 100 else "-%d" % percent
        h = scaled(height, percent) if height else None
        write_bmp(os.path.join(out, name + suffix + ".bmp"), strip(pictures, scaled(size, percent), h, bg))


def write_bmp(path, c):
    row = (c.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(c.h - 1, -1, -1):
        line = bytearray()
        for x in range(c.w):
            r, g, b = c.px[y][x]
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, c.w, c.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def icon_image(c, transparent):
    xor = bytearray()
    for y in range(c.h - 1, -1, -1):
        for x in range(c.w):
            r, g, b = c.px[y][x]
            a = 0 if (r, g, b) == transparent else 255
            xor += bytes((b, g, r, a))
    mask_row = ((c.w + 31) // 32) * 4
    mask = bytearray()
    for y in range(c.h - 1, -1, -1):
        bits = bytearray(mask_row)
        for x in range(c.w):
            if c.px[y][x] == transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, c.w, c.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return info + xor + mask


def write_ico(path, canvases):
    images = [icon_image(c, TEAL) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, img in zip(canvases, images):
        out += struct.pack("<BBBBHHII", c.w % 256, c.h % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def app_icon(p):
    globe(p, 10, 4.5, 4.5)
    computer_at = Pen(p.c, p.s, p.ox, p.oy)
    computer_at.box(0, 6, 9, 12, LIGHT)
    computer_at.rect(1, 7, 8, 11, SKY)
    computer_at.box(0, 13, 9, 15, LIGHT)
    p.rect(10, 12, 15, 12, BLUE)


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "res", "art")
    os.makedirs(out, exist_ok=True)
    toolbar = [blank] * 6 + [tb_large, tb_small, tb_list, tb_details, tb_refresh, tb_stop, tb_about]
    write_drawings(out, "toolbar", toolbar, 16, 15, GREY)
    net = [globe, network_cable, computer_group, computer, printer, shared_folder, head_profile,
           person_at_computer, person_at_globe, two_people, unknown_head]
    write_drawings(out, "net", net, 16)
    pages = [computer, shared_folder, person, gears, juggling_hands, printer]
    write_drawings(out, "pages16", pages, 16)
    write_drawings(out, "pages32", [blank, shared_folder, blank, gears, juggling_hands, printer], 32)
    info = [monitor, blank, blank, globe_computer, lambda p: globe_computer(p, True), globe_on_stand,
            stacked_drives, floppy_drive, disk_drive, cd_drive, two_people, person]
    write_drawings(out, "info", info, 16)
    write_drawings(out, "connections", [read_mark, read_write_mark, head_and_shoulders], 16)
    # The system picks the icon's size for the screen: the small and large sizes of each DPI.
    write_ico(os.path.join(out, "zorbel.ico"), [strip([app_icon], n) for n in (32, 16, 20, 24, 40, 48, 64)])
    write_ico(os.path.join(out, "share.ico"), [strip([shared_folder], n) for n in (32, 40, 48, 64)])


if __name__ == "__main__":
    main()
