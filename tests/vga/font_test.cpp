#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "console/cp437.h"
#include "vga/vga_font.h"

namespace quadrell {
namespace {

// The font's own Unicode table must show, for every code, the glyph that
// the program's code page 437 table says the code is. Glyphs are compared by
// their dots, so that a code the table gives a blank (code 0) matches any
// blank glyph.
TEST(VgaFont, IsInTheProgramsCodePageOrder) {
  std::map<char32_t, std::uint8_t> glyphOf;
  for (const FontMapping& mapping : VgaFontUnicode()) {
    glyphOf.emplace(mapping.codePoint, mapping.glyph);
  }
  for (int code = 0; code < 256; ++code) {
    const char32_t shown = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    SCOPED_TRACE("code " + std::to_string(code));
    const auto found = glyphOf.find(shown);
    ASSERT_NE(found, glyphOf.end())
        << "the font does not name U+" << std::hex << static_cast<std::uint32_t>(shown);
    EXPECT_EQ(kVgaFont[found->second], kVgaFont[code]);
  }
}

TEST(VgaFont, HasDistinctLetterGlyphsAndABlankSpace) {
  EXPECT_EQ(kVgaFont[' '], GlyphRows{});
  EXPECT_NE(kVgaFont['A'], kVgaFont['B']);
  // The full block covers all 8x16 dots.
  EXPECT_TRUE(std::all_of(kVgaFont[219].begin(), kVgaFont[219].end(),
                          [](std::uint8_t line) { return line == 0xFF; }));
}

}  // namespace
}  // namespace quadrell
