#!/usr/bin/env python3
"""Draws the demonstration program's pictures: image-list strips (PNG), a still picture
(PNG), two animated pictures (GIF), the film posters and the dock page's icons and
background (PNG). Run it in this folder to make them again; the files it writes are kept
in the repository, so the build does not run it."""
import math
import struct
import zlib

PALETTE = [(0x3a, 0x6e, 0xa5), (0xf0, 0xa8, 0x30), (0x5c, 0xb8, 0x5c), (0xd9, 0x53, 0x4f),
           (0x8e, 0x44, 0xad), (0x16, 0xa0, 0x85), (0xe6, 0x7e, 0x22), (0x34, 0x49, 0x5e)]


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def shape(kind, u, v):
    """Whether the point (u, v) of the unit square lies inside shape number kind."""
    cu, cv = u - 0.5, v - 0.5
    kind %= 6
    if kind == 0:
        return cu * cu + cv * cv < 0.16
    if kind == 1:
        return abs(cu) < 0.38 and abs(cv) < 0.38
    if kind == 2:
        return v > 0.12 and abs(cu) < (v - 0.12) * 0.45
    if kind == 3:
        return abs(cu) + abs(cv) < 0.42
    if kind == 4:
        return (abs(cu) < 0.12 or abs(cv) < 0.12) and abs(cu) < 0.42 and abs(cv) < 0.42
    return 0.2 < math.hypot(cu, cv) < 0.42


def strip(path, size, count, height=None):
    """count items of size x height side by side, each its own shape and colour."""
    height = height or size

    def pixel(x, y):
        item, u, v = x // size, (x % size + 0.5) / size, (y + 0.5) / height
        r, g, b = PALETTE[item % len(PALETTE)]
        if shape(item + item // len(PALETTE), u, v):
            return (r, g, b, 255)
        if u < 0.06 or u > 0.94 or v < 0.06 or v > 0.94:
            return (r // 2, g // 2, b // 2, 255)
        return (250, 250, 250, 255)

    png(path, size * count, height, pixel)


def lzw_codes(indexes, min_code_size):
    """The pixels as LZW codes without compression: a clear code before every two
    pixels keeps the dictionary (and so the code width) from growing."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    bits, count, out = 0, 0, bytearray()

    def put(code):
        nonlocal bits, count
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    for i, index in enumerate(indexes):
        if i % 2 == 0:
            put(clear)
        put(index)
    put(end)
    if count:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(path, size, frames, delay_cs):
    """frames: list of functions (x, y) -> palette index 0..3; palette below."""
    colours = [(255, 255, 255), (0x3a, 0x6e, 0xa5), (0xf0, 0xa8, 0x30), (0xd9, 0x53, 0x4f)]
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF1, 0, 0))
    data += b"".join(bytes(c) for c in colours)
    data += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for frame in frames:
        data += b"\x21\xf9\x04\x00" + struct.pack("<H", delay_cs) + b"\x00\x00"
        data += b"\x2c" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        codes = lzw_codes([frame(x, y) for y in range(size) for x in range(size)], 2)
        data += b"\x02"
        for i in range(0, len(codes), 255):
            block = codes[i:i + 255]
            data += bytes([len(block)]) + block
        data += b"\x00"
    data += b"\x3b"
    with open(path, "wb") as f:
        f.write(data)


def spinner(size, step, steps):
    def frame(x, y):
        cu, cv = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5
        r = math.hypot(cu, cv)
        if not 0.22 < r < 0.46:
            return 0
        angle = (math.atan2(cv, cu) / (2 * math.pi) * steps) % steps
        return 3 if int(angle) == step else 1 if int(angle) % 2 else 2
    return frame


def main():
    strip("imagelist1.png", 16, 16)
    strip("imagelist2.png", 24, 8)
    strip("cinema.png", 48, 6, 64)
    strip("metro.png", 48, 13)
    png("image2.png", 32, 32, lambda x, y: (0x3a, 0x6e, 0xa5, 255) if shape(3, (x + .5) / 32, (y + .5) / 32)
        else (0xf0, 0xa8, 0x30, 255) if (x + y) % 8 < 4 else (255, 255, 255, 0))
    gif("image1.gif", 24, [spinner(24, i, 6) for i in range(6)], 10)
    gif("aniimage.gif", 64, [spinner(64, i, 8) for i in range(8)], 8)
    # The large posters the film rows' hints show, beside the program under "films".
    for name, item in (("lighthouse", 0), ("winds", 1), ("orchard", 2)):
        poster("../films/" + name + ".png", item)
    # The dock page's icons and background, beside the program under "dock".
    for item, name in enumerate(("home", "mail", "calendar", "photos", "music", "settings")):
        dock_icon("../dock/" + name + ".png", item)
    dock_background("../dock/background.png")


def dock_icon(path, item):
    """A 64 x 64 rounded tile of the item's colour, lighter at the top, with its shape
    in white; transparent outside the rounded corners."""
    r, g, b = PALETTE[item % len(PALETTE)]

    def pixel(x, y):
        cx, cy = min(x, 63 - x), min(y, 63 - y)
        if cx < 12 and cy < 12 and math.hypot(12 - cx - .5, 12 - cy - .5) > 12:
            return (0, 0, 0, 0)
        if shape(item, (x + .5) / 64, (y + .5) / 64):
            return (250, 250, 250, 255)
        k = 1.25 - y / 128
        return (min(255, int(r * k)), min(255, int(g * k)), min(255, int(b * k)), 255)

    png(path, 64, 64, pixel)


def dock_background(path):
    """A 960 x 600 evening sky over two rows of hills."""
    def pixel(x, y):
        far = 380 + 40 * math.sin(x / 110) + 18 * math.sin(x / 37)
        near = 470 + 30 * math.sin(x / 170 + 1.3) + 12 * math.sin(x / 53)
        if y > near:
            return (0x2d, 0x5a, 0x3a, 255)
        if y > far:
            return (0x4a, 0x7a, 0x5c, 255)
        k = y / 600
        return (int(0x3a + 0xb0 * k), int(0x6e + 0x60 * k), int(0xa5 + 0x30 * k), 255)

    png(path, 960, 600, pixel)


def poster(path, item):
    """A 120 x 170 poster: a vertical gradient of the item's colour with its shape."""
    r, g, b = PALETTE[item % len(PALETTE)]

    def pixel(x, y):
        if shape(item, (x + .5) / 120, (y + 25.5) / 120) and y < 120:
            return (250, 250, 250, 255)
        k = 1 - y / 340
        return (int(r * k), int(g * k), int(b * k), 255)

    png(path, 120, 170, pixel)


if __name__ == "__main__":
    main()
