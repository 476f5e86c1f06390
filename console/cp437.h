// Code page 437: the glyph each of the 256 character codes shows, and the
// way back from a Unicode character typed on the keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quadrell {

// The Unicode code point shown for `code`; code 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t code);
// The same glyph as UTF-8, 1 to 3 bytes.
std::string Cp437ToUtf8(std::uint8_t code);
// The same, from a table made once: what the terminal is sent for a cell.
const std::string& GlyphText(std::uint8_t code);
// The code whose glyph is `codePoint`, if code page 437 has it. ASCII maps
// to itself (control characters included); the symbol glyphs of 1-31 and
// 127 map back to those codes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

}  // namespace quadrell
