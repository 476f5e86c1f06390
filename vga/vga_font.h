// The 8x16 VGA text font, 256 glyphs in code page 437 order, made into a
// source at build time (see generate_font.py), so that the window needs no
// font file when it runs.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quadrell {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// One byte per scan line, top first; bit 7 is the leftmost dot.
using GlyphRows = std::array<std::uint8_t, kGlyphHeight>;

extern const std::array<GlyphRows, 256> kVgaFont;

// A Unicode character the font's own table says a glyph shows.
struct FontMapping {
  char32_t codePoint;
  std::uint8_t glyph;
};

// Every mapping of the font's Unicode table, by glyph.
std::span<const FontMapping> VgaFontUnicode();

}  // namespace quadrell
