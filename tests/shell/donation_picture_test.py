#!/usr/bin/env python3
"""Draws the donation picture for an address and checks it: 230 x 237 pixels,
1 bit per pixel, uncompressed, stored bottom-up, palette black then white,
both colours used, and a QR code that zbarimg reads back as the address.

Usage: donation_picture_test.py make_images.py ADDRESS OUTPUT.bmp
"""
import struct
import subprocess
import sys


def main():
    script, address, output = sys.argv[1:4]
    subprocess.run([sys.executable, script, "--donation", address, output], check=True)
    data = open(output, "rb").read()
    failures = []
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
    (header, width, height, planes, bits, compression, _, _, _, colours,
     _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
    palette = [data[54 + 4 * i:54 + 4 * i + 3] for i in range(2)]
    expected = {
        "magic": (magic, b"BM"), "file size": (size, len(data)),
        "header size": (header, 40), "width": (width, 230),
        "height (positive: bottom-up)": (height, 237), "planes": (planes, 1),
        "bits per pixel": (bits, 1), "compression": (compression, 0),
        "palette entries": (colours, 2), "pixel offset": (offset, 62),
        "palette": (palette, [b"\0\0\0", b"\xff\xff\xff"]),
    }
    for name, (seen, wanted) in expected.items():
        if seen != wanted:
            failures.append(f"{name}: {seen!r}, expected {wanted!r}")
    pixels = data[offset:]
    if not any(pixels) or all(b == 0xFF for b in pixels):
        failures.append("the picture does not use both colours")
    decoded = subprocess.run(["zbarimg", "-q", "--raw", output], capture_output=True,
                             text=True).stdout.strip()
    if decoded != address:
        failures.append(f"the code reads {decoded!r}, expected {address!r}")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
