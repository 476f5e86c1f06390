#!/usr/bin/env python3
"""Turns the 8x16 VGA console font into a C++ source, so that the window
needs no font file at run time.

Usage: generate_font.py FONT.psf.gz OUTPUT.cpp

The font must hold 256 glyphs of 8x16 dots in code page 437 order; its
Unicode table goes into the source too, so that a test can check that order
against the program's own code page 437 table.
"""
import gzip
import struct
import sys

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
PSF2_MAGIC = b"\x72\xb5\x4a\x86"
PSF2_HAS_UNICODE_TABLE = 0x01


def fail(message):
    sys.exit("generate_font.py: " + message)


def read_psf1(data):
    mode, height = data[2], data[3]
    count = 512 if mode & PSF1_MODE512 else 256
    glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
    table = []
    if mode & PSF1_MODEHASTAB:
        offset = 4 + count * height
        for glyph in range(count):
            points = []
            while True:
                (value,) = struct.unpack_from("<H", data, offset)
                offset += 2
                if value == 0xFFFF:
                    break
                points.append(value)
            # After 0xFFFE come sequences of several characters: not one glyph.
            if 0xFFFE in points:
                points = points[:points.index(0xFFFE)]
            table.append(points)
    return 8, height, glyphs, table


def utf8_points(raw):
    text = raw.decode("utf-8")
    return [ord(c) for c in text]


def read_psf2(data):
    (_, _, header, flags, count, size, height, width) = struct.unpack_from("<4sIIIIIII", data)
    glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
    table = []
    if flags & PSF2_HAS_UNICODE_TABLE:
        rest = data[header + count * size:]
        for entry in rest.split(b"\xff")[:count]:
            single = entry.split(b"\xfe")[0]
            table.append(utf8_points(single))
    return width, height, glyphs, table


def main():
    if len(sys.argv) != 3:
        fail("usage: generate_font.py FONT.psf.gz OUTPUT.cpp")
    font_path, output_path = sys.argv[1], sys.argv[2]
    with gzip.open(font_path, "rb") as font:
        data = font.read()
    if data.startswith(PSF1_MAGIC):
        width, height, glyphs, table = read_psf1(data)
    elif data.startswith(PSF2_MAGIC):
        width, height, glyphs, table = read_psf2(data)
    else:
        fail(font_path + " is not a PSF console font")
    if (width, height) != (8, 16) or len(glyphs) < 256:
        fail(f"{font_path} has {len(glyphs)} glyphs of {width}x{height} dots, "
             "not 256 of 8x16")
    if len(table) < 256:
        fail(font_path + " has no Unicode table to check its order against")

    lines = [
        "// Made at build time from " + font_path.split("/")[-1] + "; do not edit.",
        '#include "vga/vga_font.h"',
        "",
        "namespace quadrell {",
        "",
        "const std::array<GlyphRows, 256> kVgaFont = {{",
    ]
    for code in range(256):
        rows = ", ".join(f"0x{byte:02X}" for byte in glyphs[code])
        lines.append(f"    {{{rows}}},")
    lines += ["}};", "", "namespace {", "", "constexpr FontMapping kMappings[] = {"]
    for code in range(256):
        for point in table[code]:
            lines.append(f"    {{0x{point:04X}, {code}}},")
    lines += ["};", "", "}  // namespace", "",
              "std::span<const FontMapping> VgaFontUnicode() {", "  return kMappings;", "}", "",
              "}  // namespace quadrell", ""]
    with open(output_path, "w", encoding="ascii") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
