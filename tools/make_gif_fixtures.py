#!/usr/bin/env python3
"""Writes the animated-picture fixtures of tests/fixtures/components/gif: tiny
GIFs at the frame limit and one past it, and a PNG under a .gif name. They
are committed; run this again only to change them. The byte-size cases are
made by the tests themselves, by padding frames50.gif with a comment block.

  frames50.gif   50 frames of 4 x 3 pixels, logical screen 40 x 30
  frames51.gif   the same with 51 frames
  not-a-gif.gif  a 2 x 2 PNG
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "fixtures", "components", "gif")


def gif(frames, screen=(40, 30), size=(4, 3)):
    out = bytearray(b"GIF89a")
    # Logical screen with a global table of two colours (orange, white).
    out += struct.pack("<HHBBB", screen[0], screen[1], 0x80, 0, 0)
    out += bytes([255, 140, 0, 255, 255, 255])
    # Loop forever.
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for index in range(frames):
        out += b"\x21\xf9\x04\x00\x0a\x00\x00\x00"  # 100 ms a frame
        out += b"\x2c" + struct.pack("<HHHHB", index % 10, 0, size[0], size[1], 0)
        # LZW, minimum code size 2: clear, then every pixel colour 0 as its
        # own code (3 bits each, the table never grows past 8 entries for
        # 12 pixels before a clear), end.
        codes = [4] + [0] * (size[0] * size[1]) + [5]
        bits, count, data = 0, 0, bytearray()
        width = 3
        next_code = 6
        for n, code in enumerate(codes):
            bits |= code << count
            count += width
            while count >= 8:
                data.append(bits & 0xFF)
                bits >>= 8
                count -= 8
            if 0 < n < len(codes) - 1:
                next_code += 1 if n > 1 else 0
                if next_code == (1 << width) and width < 12:
                    width += 1
        if count:
            data.append(bits & 0xFF)
        out += b"\x02" + bytes([len(data)]) + data + b"\x00"
    out += b"\x3b"
    return bytes(out)


def png(width, height):
    raw = b"".join(b"\x00" + b"\xff\x8c\x00" * width for _ in range(height))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in (("frames50.gif", gif(50)), ("frames51.gif", gif(51)), ("not-a-gif.gif", png(2, 2))):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
