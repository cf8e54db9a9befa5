#!/usr/bin/env python3
"""Writes the animation clip of continuous transmission (an animated GIF, played in a loop):
readings leave the balance on the left and fill the table on the right."""
import struct
import sys

WIDTH, HEIGHT, FRAMES = 240, 64, 12
# Window grey, dark grey, blue, green.
PALETTE = [(212, 208, 200), (64, 64, 64), (40, 70, 200), (0, 160, 0)]


def draw(frame):
    pixels = bytearray(WIDTH * HEIGHT)

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            row = y * WIDTH
            for x in range(max(0, x0), min(WIDTH, x1)):
                pixels[row + x] = colour

    # The balance: pan, column and base.
    rect(8, 14, 56, 18, 1)
    rect(29, 18, 35, 44, 1)
    rect(12, 44, 52, 52, 1)
    rect(16, 46, 48, 50, 3)
    # The table: a frame with ruled rows.
    rect(180, 8, 232, 56, 1)
    rect(182, 10, 230, 54, 0)
    for row in range(4):
        top = 13 + row * 10
        colour = 2 if row <= frame % 5 and row < 4 else 1
        rect(186, top, 226, top + 4, colour)
    # Readings on their way, four at once, moving right.
    for reading in range(4):
        x = 64 + ((frame * 9 + reading * 27) % 108)
        rect(x, 28, x + 8, 36, 2)
    return bytes(pixels)


def lzw(pixels, min_size):
    """LZW as GIF decoders read it: the code width grows once the next free code needs it."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    state = {"bits": min_size + 1, "running": end + 1}
    out, acc, count = bytearray(), 0, 0

    def output(code):
        nonlocal acc, count
        acc |= code << count
        count += state["bits"]
        while count >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            count -= 8
        if state["running"] >= (1 << state["bits"]) and state["bits"] < 12:
            state["bits"] += 1

    table = {}
    output(clear)
    current = pixels[0]
    for pixel in pixels[1:]:
        key = (current, pixel)
        if key in table:
            current = table[key]
            continue
        output(current)
        current = pixel
        if state["running"] >= 4095:
            output(clear)
            state.update(bits=min_size + 1, running=end + 1)
            table = {}
        else:
            table[key] = state["running"]
            state["running"] += 1
    output(current)
    output(end)
    if count:
        out.append(acc & 0xFF)
    return bytes(out)


def blocks(data):
    chunks = bytearray()
    for start in range(0, len(data), 255):
        piece = data[start:start + 255]
        chunks += bytes([len(piece)]) + piece
    return bytes(chunks) + b"\x00"


def clip():
    gif = bytearray(b"GIF89a")
    # Global colour table of four entries (size field 1).
    gif += struct.pack("<HHBBB", WIDTH, HEIGHT, 0x80 | 0x01, 0, 0)
    for colour in PALETTE:
        gif += bytes(colour)
    gif += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in range(FRAMES):
        gif += b"\x21\xf9\x04\x00" + struct.pack("<H", 10) + b"\x00\x00"
        gif += b"\x2c" + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
        gif += b"\x02" + blocks(lzw(draw(frame), 2))
    gif += b"\x3b"
    return bytes(gif)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as target:
        target.write(clip())
