#!/usr/bin/env python3
"""Rewrites PNG files with their image data deflated at the highest level,
and compares the pixels of two PNG files.

  compress_png.py IN.png OUT.png     compressed copy
  compress_png.py --same A.png B.png exit 0 when both hold the same pixels
"""
import struct
import sys
import zlib


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def read(path):
    """The header chunk and the image data, inflated."""
    with open(path, "rb") as file:
        data = file.read()
    header, image = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            image += body
    return header, zlib.decompress(image)


def chunk(kind, body):
    crc = zlib.crc32(kind + body) & 0xFFFFFFFF
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "--same":
        return 0 if read(arguments[1]) == read(arguments[2]) else 1
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    header, image = read(arguments[0])
    with open(arguments[1], "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                   chunk(b"IDAT", zlib.compress(image, 9)) + chunk(b"IEND", b""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
