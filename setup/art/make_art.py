#!/usr/bin/env python3
# Draws setup's own pictures (splash screen, wizard page picture, program icon) as BMP/ICO files
# beside this script. Run it after changing a drawing; the build uses the files as kept.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
NAVY = (0, 0, 128)
STRIPES = [(255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255)]

# A 5x7 capital letter font for the few words on the pictures.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    " ": ["00000"] * 7,
}


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def text(self, x, y, words, scale, c):
        for ch in words:
            for dy, row in enumerate(FONT[ch]):
                for dx, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + dx * scale, y + dy * scale, x + dx * scale + scale - 1,
                                  y + dy * scale + scale - 1, c)
            x += 6 * scale

    def centred_text(self, y, words, scale, c):
        self.text((self.w - (6 * len(words) - 1) * scale) // 2, y, words, scale, c)


def text_width(words, scale):
    return (6 * len(words) - 1) * scale


def gradient(canvas):
    for y in range(canvas.h):
        blue = 255 - y * 200 // canvas.h
        for x in range(canvas.w):
            canvas.px[y][x] = (0, 0, blue)


def stripes(canvas, x, y, length, width):
    # Diagonal colour bars rising to the right.
    for i, c in enumerate(STRIPES):
        for t in range(length):
            for w in range(width):
                canvas.set(x + t + i * width + w, y - t, c)


def handheld(canvas, x, y, w, h):
    # A clamshell handheld: dark case, light screen, a row of keys.
    canvas.rect(x, y, x + w, y + h, (64, 64, 72))
    canvas.rect(x + 6, y + 6, x + w - 6, y + h * 3 // 5, (200, 220, 200))
    for k in range(8):
        kx = x + 8 + k * (w - 16) // 8
        canvas.rect(kx, y + h * 3 // 5 + 10, kx + (w - 16) // 8 - 4, y + h * 3 // 5 + 18, (150, 150, 160))
        canvas.rect(kx, y + h * 3 // 5 + 24, kx + (w - 16) // 8 - 4, y + h * 3 // 5 + 32, (150, 150, 160))


def write_bmp(name, canvas):
    stride = (canvas.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(canvas.h - 1, -1, -1):  # bottom-up
        row = bytearray()
        for r, g, b in canvas.px[y]:
            row += bytes((b, g, r))
        data += row + b"\0" * (stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    save(name, header + info + data)


def write_ico(name, canvas):
    stride = (canvas.w * 3 + 3) & ~3
    xor = bytearray()
    for y in range(canvas.h - 1, -1, -1):
        row = bytearray()
        for r, g, b in canvas.px[y]:
            row += bytes((b, g, r))
        xor += row + b"\0" * (stride - len(row))
    and_mask = b"\0" * (((canvas.w + 31) // 32) * 4 * canvas.h)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h * 2, 1, 24, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = info + xor + and_mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", canvas.w, canvas.h, 0, 0, 1, 24,
                                                          len(image), 6 + 16)
    save(name, directory + image)


def save(name, data):
    # Written beside the final name first, so a failed run leaves no half-written picture.
    path = os.path.join(HERE, name)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def splash():
    c = Canvas(400, 240, BLACK)
    gradient(c)
    handheld(c, 40, 70, 150, 110)
    stripes(c, 230, 200, 60, 8)
    c.text(200, 60, "SPECTRUM", 3, WHITE)
    c.text(200, 95, "EMULATOR", 3, WHITE)
    c.text(200, 130, "SETUP", 2, (255, 255, 0))
    c.rect(0, 0, c.w - 1, 2, WHITE)
    c.rect(0, c.h - 3, c.w - 1, c.h - 1, WHITE)
    c.rect(0, 0, 2, c.h - 1, WHITE)
    c.rect(c.w - 3, 0, c.w - 1, c.h - 1, WHITE)
    write_bmp("splash.bmp", c)


def page_picture():
    c = Canvas(164, 314, BLACK)
    gradient(c)
    handheld(c, 22, 40, 120, 90)
    stripes(c, 40, 300, 110, 10)
    write_bmp("wizard.bmp", c)


def icon():
    c = Canvas(32, 32, NAVY)
    c.rect(3, 6, 28, 25, (64, 64, 72))
    c.rect(5, 8, 26, 17, (200, 220, 200))
    for i, col in enumerate(STRIPES):
        c.rect(6 + i * 5, 20, 9 + i * 5, 23, col)
    write_ico("setup.ico", c)


if __name__ == "__main__":
    splash()
    page_picture()
    icon()
