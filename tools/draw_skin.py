#!/usr/bin/env python3
"""Draws the frame's skin pictures, the tool-button glyphs and the icons.

Every picture is a 24-bit BMP of the exact size the frame needs; the 32-pixel
icon, the program's window icon, is a 32-bit BMP. Each icon is written again as
a PNG of the same pixels for the desktop's icon themes, which read no BMP. Run
it from the project's top folder:
    python3 tools/draw_skin.py
"""
import os
import struct
import zlib

OUT_SKIN = "resources/skin"
OUT_ICONS = "resources/icons"

FRAME = (97, 124, 145)      # the window's own colour
DARK = (44, 62, 80)
MID = (70, 96, 120)
LIGHT = (150, 178, 200)
EDGE = (24, 34, 46)
WHITE = (255, 255, 255)
GOLD = (236, 196, 82)
MAGENTA = (255, 0, 255)     # transparent colour of the glyphs (bottom-left pixel)
# The form fixes the labels' text colours: silver for the tip line, grey for
# the position label. The band behind the tip line and the bottom strip are
# dark enough for both to read at 4.5:1 or better (tests/e2e/test_contrast.py).
LIGHT_LOW = (122, 150, 172)
BAND_TOP = 25               # the button strip's dark band starts below the text buttons
BAND_HIGH = (46, 66, 86)
BAND_LOW = (30, 44, 58)
BOTTOM_HIGH = (10, 15, 24)
BOTTOM_LOW = (4, 6, 10)

# 5x7 letters for the logo.
FONT = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "I": ["111", "010", "010", "010", "010", "010", "111"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    " ": ["000", "000", "000", "000", "000", "000", "000"],
}


class Picture:
    def __init__(self, width, height, colour=FRAME):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, light, dark):
        for x in range(x0, x1):
            self.put(x, y0, light)
            self.put(x, y1 - 1, dark)
        for y in range(y0, y1):
            self.put(x0, y, light)
            self.put(x1 - 1, y, dark)

    def vertical_gradient(self, top, bottom):
        for y in range(self.height):
            t = y / max(1, self.height - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            for x in range(self.width):
                self.pixels[y][x] = colour

    def horizontal_gradient(self, left, right):
        for x in range(self.width):
            t = x / max(1, self.width - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(left, right))
            for y in range(self.height):
                self.pixels[y][x] = colour

    def text(self, x, y, text, colour, scale=1):
        for char in text:
            rows = FONT[char]
            for row, bits in enumerate(rows):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.fill(x + col * scale, y + row * scale,
                                  x + (col + 1) * scale, y + (row + 1) * scale, colour)
            x += (len(rows[0]) + 1) * scale

    def save(self, path, bits=24):
        row_size = (self.width * (bits // 8) + 3) & ~3
        data = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r)) + (b"\xff" if bits == 32 else b"")
            data += line + b"\0" * (row_size - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, bits, 0,
                           len(data), 2835, 2835, 0, 0)
        with open(path, "wb") as out:
            out.write(header + info + data)

    def save_png(self, path, bits=24):
        """RGB, or RGBA opaque throughout at 32 bits, as the BMP holds it."""
        data = bytearray()
        for row in self.pixels:
            data.append(0)  # the row's filter: none
            for colour in row:
                data += bytes(colour) + (b"\xff" if bits == 32 else b"")
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6 if bits == 32 else 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
                      + png_chunk(b"IDAT", zlib.compress(bytes(data), 9)) + png_chunk(b"IEND", b""))


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def caption_strip(width):
    picture = Picture(width, 28)
    picture.vertical_gradient(MID, DARK)
    picture.fill(0, 0, width, 1, LIGHT)
    picture.fill(0, 27, width, 28, EDGE)
    return picture


def button_strip(width):
    """A light bar behind the black About, Option and Help captions, then a
    dark band behind the tool tray and the silver tip line."""
    picture = Picture(width, 67)
    bar = Picture(width, BAND_TOP)
    bar.vertical_gradient(LIGHT, LIGHT_LOW)
    band = Picture(width, 66 - BAND_TOP)
    band.vertical_gradient(BAND_HIGH, BAND_LOW)
    picture.pixels[:BAND_TOP] = bar.pixels
    picture.pixels[BAND_TOP:66] = band.pixels
    picture.fill(0, BAND_TOP, width, BAND_TOP + 1, EDGE)
    picture.fill(0, 66, width, 67, EDGE)
    return picture


def side_edge(width, height, outer_left):
    picture = Picture(width, height)
    picture.horizontal_gradient(DARK, MID) if outer_left else picture.horizontal_gradient(MID, DARK)
    outer = 0 if outer_left else width - 1
    inner = width - 1 if outer_left else 0
    for y in range(height):
        picture.put(outer, y, EDGE)
        picture.put(inner, y, LIGHT)
    return picture


def bottom_strip(width):
    """Nearly black, so that the grey position text stands out."""
    picture = Picture(width, 20)
    picture.vertical_gradient(BOTTOM_HIGH, BOTTOM_LOW)
    picture.fill(0, 0, width, 1, MID)
    picture.fill(0, 19, width, 20, EDGE)
    return picture


def window_buttons():
    picture = caption_strip(87)
    for index, left in enumerate((3, 32, 61)):
        picture.fill(left, 6, left + 23, 20, MID)
        picture.frame(left, 6, left + 23, 20, LIGHT, EDGE)
        cx = left + 11
        if index == 0:      # minimise: a bar
            picture.fill(cx - 4, 15, cx + 5, 17, WHITE)
        elif index == 1:    # maximise: a box
            picture.frame(cx - 4, 9, cx + 5, 17, WHITE, WHITE)
            picture.fill(cx - 4, 9, cx + 5, 11, WHITE)
        else:               # close: a cross
            for d in range(-3, 4):
                picture.put(cx + d, 13 + d, WHITE)
                picture.put(cx + d + 1, 13 + d, WHITE)
                picture.put(cx + d, 13 - d, WHITE)
                picture.put(cx + d + 1, 13 - d, WHITE)
    return picture


def glyph(width, height, draw):
    picture = Picture(width, height, MAGENTA)
    draw(picture)
    return picture


def draw_disk(p):           # save to file: a floppy disk
    p.fill(1, 1, 15, 16, DARK)
    p.fill(4, 1, 12, 6, WHITE)
    p.fill(9, 2, 11, 5, DARK)
    p.fill(3, 9, 13, 16, LIGHT)


def draw_series(p):         # continuous save: stacked frames
    for i in range(3):
        x, y = 1 + i * 3, 1 + i * 3
        p.fill(x, y, x + 12, y + 12, DARK)
        p.fill(x + 1, y + 1, x + 11, y + 11, LIGHT if i < 2 else GOLD)


def draw_printer(p):        # print
    p.fill(5, 1, 14, 8, WHITE)
    p.fill(1, 8, 18, 16, DARK)
    p.fill(4, 13, 15, 19, WHITE)
    p.fill(14, 10, 16, 11, GOLD)


def draw_clipboard(p):      # clipboard
    p.fill(1, 3, 16, 19, DARK)
    p.fill(3, 5, 14, 18, WHITE)
    p.fill(5, 1, 12, 5, GOLD)
    for y in (8, 11, 14):
        p.fill(5, y, 12, y + 1, MID)


def draw_magnifier(p):      # magnifier
    for y in range(17):
        for x in range(17):
            d = (x - 6) ** 2 + (y - 6) ** 2
            if 16 <= d <= 36:
                p.put(x, y, DARK)
            elif d < 16:
                p.put(x, y, LIGHT)
    for i in range(10, 16):
        p.fill(i, i, i + 2, i + 2, DARK)


def icon(size, bits):
    picture = Picture(size, size, DARK)
    picture.frame(0, 0, size, size, LIGHT, EDGE)
    inset = size // 4
    picture.fill(inset, inset, size - inset, size - inset, GOLD)
    picture.fill(inset + 2, inset + 2, size - inset - 2, size - inset - 2, FRAME)
    return picture


def main():
    os.makedirs(OUT_SKIN, exist_ok=True)
    os.makedirs(OUT_ICONS, exist_ok=True)
    logo = caption_strip(118)
    logo.text(8, 10, "VISTREL 3", GOLD)
    pictures = {
        "LeftImage": side_edge(18, 1, True),
        "RightImage": side_edge(17, 1, False),
        "BottomImage": bottom_strip(1),
        "HttpImage": bottom_strip(22),
        "LeftBottomImage": bottom_strip(18),
        "CaptionImage": caption_strip(1),
        "Image2": caption_strip(14),
        "TopLogoImage": logo,
        "Image5": window_buttons(),
        "Image3": caption_strip(7),
        "TopImage": button_strip(1),
        "Image1": Picture(170, 30, LIGHT),
        "LeftImage1": side_edge(18, 67, True),
        "RightImage1": side_edge(17, 67, False),
        "FileBtn": glyph(16, 17, draw_disk),
        "ContBtn": glyph(20, 21, draw_series),
        "PrintBtn": glyph(19, 20, draw_printer),
        "ClipBtn": glyph(17, 20, draw_clipboard),
        "ZoomBtn": glyph(17, 17, draw_magnifier),
    }
    tools_background = pictures["Image1"]
    tools_background.frame(0, 0, 170, 30, WHITE, MID)
    pictures["HttpImage"].frame(4, 4, 18, 16, LIGHT, EDGE)
    for name, picture in pictures.items():
        picture.save(os.path.join(OUT_SKIN, name + ".bmp"))
    for size, bits in ((16, 24), (32, 32)):
        picture = icon(size, bits)
        name = os.path.join(OUT_ICONS, "Vistrel%d" % size)
        picture.save(name + ".bmp", bits)
        picture.save_png(name + ".png", bits)


if __name__ == "__main__":
    main()
