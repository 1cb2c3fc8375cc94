#!/usr/bin/env python3
"""Draws the program's pictures and writes them in the formats the resource
compiler takes:

  zentor.ico    the application icon: one 64 x 64 image with 256 colours, two
                overlapping pages whose shared part is lit
  donation.bmp  the donation picture: 230 x 237, 1 bit per pixel, bottom-up,
                palette black (0) and white (1), a request for donations
                around a QR code of the donation address (drawn by qrencode)

Usage: make_images.py [output folder]   (default: this script's folder)
       make_images.py --check           (exit 1 when the kept icon differs)
       make_images.py --donation ADDRESS FILE
The icon is kept next to the script (the tests compare it with what this
draws); the picture depends on the donation address, a setting of the build,
and is drawn when the program is built.
"""
import os
import struct
import subprocess
import sys

ICON_SIZE = 64


def icon_palette():
    """256 colours: a blue ramp, an amber ramp, greys, and a colour cube."""
    colours = []
    for i in range(64):  # 0-63 blue ramp
        colours.append((20 + i * 2, 60 + i * 2, 120 + i * 2))
    for i in range(64):  # 64-127 amber ramp
        colours.append((140 + i * 1, 90 + i * 2, 10 + i))
    for i in range(64):  # 128-191 greys
        v = i * 4
        colours.append((v, v, v))
    for i in range(64):  # 192-255 a small colour cube
        colours.append(((i >> 4) * 85, ((i >> 2) & 3) * 85, (i & 3) * 85))
    return colours


def inside_rounded(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def icon_pixels():
    """Palette index and transparency of each pixel, top row first."""
    back = (6, 6, 40, 46, 5)    # left page: x 6..40, y 6..46
    front = (22, 18, 58, 58, 5)  # right page: x 22..58, y 18..58
    rows = []
    for y in range(ICON_SIZE):
        row = []
        for x in range(ICON_SIZE):
            in_back = inside_rounded(x, y, *back)
            in_front = inside_rounded(x, y, *front)
            if in_back and in_front:
                index = 64 + min(63, 20 + (x + y) // 3)  # shared part: amber
            elif in_front:
                index = 10 + min(53, (x + y) // 3)       # blue page
            elif in_back:
                index = 128 + 40 + (y // 4)              # grey page
            else:
                row.append((0, True))
                continue
            # Text lines on the pages.
            if (y % 6 == 0) and (in_back or in_front):
                left = front[0] if in_front else back[0]
                if left + 5 <= x <= left + 28:
                    index = 128 + 8
            edge = not (inside_rounded(x - 1, y, *back) or inside_rounded(x - 1, y, *front)) or \
                not (inside_rounded(x, y + 1, *back) or inside_rounded(x, y + 1, *front))
            if edge:
                index = 128 + 4
            row.append((index, False))
        rows.append(row)
    return rows


def make_icon():
    rows = icon_pixels()
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in icon_palette())
    xor = b"".join(bytes(index for index, _ in row) for row in reversed(rows))
    mask = bytearray()
    for row in reversed(rows):
        bits = 0
        for x, (_, transparent) in enumerate(row):
            if transparent:
                bits |= 1 << (ICON_SIZE - 1 - x)
        mask += bits.to_bytes(ICON_SIZE // 8, "big")
    header = struct.pack("<IiiHHIIiiII", 40, ICON_SIZE, ICON_SIZE * 2, 1, 8, 0,
                         len(xor) + len(mask), 0, 0, 256, 0)
    image = header + palette + xor + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", ICON_SIZE, ICON_SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return directory + entry + image


# 5 x 7 capital letters for the request around the code.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    " ": ["00000"] * 7,
}

PICTURE_WIDTH = 230
PICTURE_HEIGHT = 237
TEXT_SCALE = 2
MODULE = 5  # pixels per module of the code


def qr_modules(address):
    """The code's modules (True: dark), row by row, from qrencode."""
    text = subprocess.run(["qrencode", "-m", "0", "-l", "M", "-t", "ASCII", address],
                          check=True, capture_output=True, text=True).stdout
    # Each module is two characters: "##" dark, "  " light.
    return [[line[i] == "#" for i in range(0, len(line), 2)]
            for line in text.splitlines() if line]


def picture_pixels(address):
    """True for black, top row first: a frame, a line of request, the code of
    the address with a quiet zone, and a line of thanks."""
    black = [[False] * PICTURE_WIDTH for _ in range(PICTURE_HEIGHT)]

    def fill(left, top, width, height, value=True):
        for y in range(top, top + height):
            for x in range(left, left + width):
                black[y][x] = value

    def write(text, top):
        width = len(text) * 6 * TEXT_SCALE - TEXT_SCALE
        x = (PICTURE_WIDTH - width) // 2
        for letter in text:
            for gy, line in enumerate(FONT[letter]):
                for gx, dot in enumerate(line):
                    if dot == "1":
                        fill(x + gx * TEXT_SCALE, top + gy * TEXT_SCALE, TEXT_SCALE, TEXT_SCALE)
            x += 6 * TEXT_SCALE

    fill(0, 0, PICTURE_WIDTH, 2)
    fill(0, PICTURE_HEIGHT - 2, PICTURE_WIDTH, 2)
    fill(0, 0, 2, PICTURE_HEIGHT)
    fill(PICTURE_WIDTH - 2, 0, 2, PICTURE_HEIGHT)
    write("PLEASE DONATE", 8)
    modules = qr_modules(address)
    size = len(modules) * MODULE
    if size + 8 * MODULE > PICTURE_WIDTH or size + 8 * MODULE + 48 > PICTURE_HEIGHT:
        raise SystemExit(f"the code of {address!r} does not fit the picture")
    left = (PICTURE_WIDTH - size) // 2
    top = 24 + 4 * MODULE
    for my, row in enumerate(modules):
        for mx, dark in enumerate(row):
            if dark:
                fill(left + mx * MODULE, top + my * MODULE, MODULE, MODULE)
    write("THANK YOU", top + size + 4 * MODULE)
    return black


def make_picture(address):
    stride = (PICTURE_WIDTH + 31) // 32 * 4
    bits = bytearray()
    for row in reversed(picture_pixels(address)):
        value = 0
        for x in range(PICTURE_WIDTH):
            if not row[x]:  # white is palette index 1
                value |= 1 << (stride * 8 - 1 - x)
        bits += value.to_bytes(stride, "big")
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    info = struct.pack("<IiiHHIIiiII", 40, PICTURE_WIDTH, PICTURE_HEIGHT, 1, 1, 0, len(bits),
                       2835, 2835, 2, 0)
    offset = 14 + len(info) + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset)
    return file_header + info + palette + bytes(bits)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) == 4 and sys.argv[1] == "--donation":
        with open(sys.argv[3], "wb") as out:
            out.write(make_picture(sys.argv[2]))
        return
    images = {"zentor.ico": make_icon()}
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        stale = [name for name, data in images.items()
                 if open(os.path.join(here, name), "rb").read() != data]
        for name in stale:
            print(f"{name} differs from what make_images.py draws; run it again")
        sys.exit(1 if stale else 0)
    folder = sys.argv[1] if len(sys.argv) > 1 else here
    for name, data in images.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
