// Code page 437: the glyph each of the 256 character codes shows, and the
// way back from a Unicode character typed on the keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quadrell {

// The Unicode code point shown for `code`; code 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
// The same glyph as UTF-8, 1 to 3 bytes.
std::string Cp437ToUtf8(std::uint8_t code);
// The same, from a table made when the program is built: what the terminal
// is sent for a cell.
std::string_view GlyphText(std::uint8_t code);
// That table: every code's UTF-8 one after the other, code c's from
// starts[c] to starts[c + 1].
struct GlyphTexts {
  std::string_view bytes;
  const std::array<std::uint16_t, 257>& starts;
};
GlyphTexts Utf8GlyphTexts();
// The code whose glyph is `codePoint`, if code page 437 has it. ASCII maps
// to itself (control characters included); the symbol glyphs of 1-31 and
// 127 map back to those codes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

}  // namespace quadrell
