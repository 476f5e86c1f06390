#include "terminal/glyph_set.h"

#include <gtest/gtest.h>

namespace quadrell {
namespace {

// The string is made of pairs, a glyph's name and then the byte to send for it, followed by the
// sequences that switch the set on and off. It has no pair for the full block, which therefore
// comes out as '#'.
const LineDrawing kXtermLineDrawing{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
                                    "\x1b(0", "\x1b(B"};

TEST(GlyphSet, AnEightBitSetSendsItsOwnBytesTheLineDrawingSetOrAStandIn) {
  const GlyphSet latin1(UpperHalfOf("ISO-8859-1"), kXtermLineDrawing);
  const GlyphSet ascii(UpperHalfOf("KOI8-R"), LineDrawing{});
  const struct {
    std::uint8_t code;
    std::string latin1;
    std::string ascii;
  } cases[] = {
      {'A', "A", "A"},
      {0x82, "\xe9", "?"},           // é
      {0x9C, "\xa3", "?"},           // £
      {0xF8, "\xb0", "?"},           // °
      {0xFF, "\xa0", " "},           // no-break space
      {0xCD, "\x1b(0q\x1b(B", "-"},  // ═ becomes a single line
      {0xC9, "\x1b(0l\x1b(B", "+"},  // ╔
      {0xBA, "\x1b(0x\x1b(B", "|"},  // ║
      {0xDB, "#", "#"},              // █: not in this line-drawing set
      {0xF2, "\x1b(0z\x1b(B", "?"},  // ≥
      {0x01, "?", "?"},              // ☺
      {0x04, "\x1b(0`\x1b(B", "?"},  // ♦
      {0x00, " ", " "},
  };
  for (const auto& [code, inLatin1, inAscii] : cases) {
    SCOPED_TRACE(static_cast<int>(code));
    EXPECT_EQ(latin1.Text(code), inLatin1);
    EXPECT_EQ(ascii.Text(code), inAscii);
    // Shifted must agree with Text: true just where the text begins with the switching sequence.
    EXPECT_EQ(latin1.Shifted(code), inLatin1.starts_with('\x1b'));
  }
}

TEST(GlyphSet, NoGlyphIsEverSentAsAByteFrom0x80To0x9F) {
  const LineDrawing odd{"q\x9bx\x85", "\x0e", "\x0f"};  // a line-drawing set asking for C1
  for (const char* codeset : {"ISO-8859-1", "ISO-8859-15", "KOI8-R", "CP1252"}) {
    for (const LineDrawing& lineDrawing : {kXtermLineDrawing, odd}) {
      const GlyphSet glyphs(UpperHalfOf(codeset), lineDrawing);
      // An int, because an eight-bit counter would wrap from 255 to 0 and never end the loop.
      for (int code = 0; code < 256; ++code) {
        for (const char c : glyphs.Text(static_cast<std::uint8_t>(code))) {
          const auto byte = static_cast<unsigned char>(c);
          ASSERT_FALSE(byte >= 0x80 && byte <= 0x9F) << codeset << " code " << code;
        }
      }
    }
  }
}

TEST(GlyphSet, WideBoxGlyphsCanComeFromTheLineDrawingSetAlone) {
  const GlyphSet glyphs = GlyphSet::Utf8WithLineDrawing(kXtermLineDrawing);
  EXPECT_TRUE(glyphs.utf8());
  EXPECT_EQ(glyphs.Text(0xCD), "\x1b(0q\x1b(B");  // ═
  EXPECT_EQ(glyphs.Text(0xDB), "#");              // █: not in this set
  EXPECT_EQ(glyphs.Text(0x82), "\u00e9");         // é stays UTF-8
  EXPECT_EQ(glyphs.Text(0xF8), "\u00b0");         // ° too
}

TEST(GlyphSet, TypedBytesAreReadInTheLocalesSet) {
  const GlyphSet latin1(UpperHalfOf("ISO-8859-1"), kXtermLineDrawing);
  EXPECT_EQ(latin1.TypedCode(0xE9), std::optional<std::uint8_t>(0x82));  // é
  EXPECT_EQ(latin1.TypedCode(0xB5), std::optional<std::uint8_t>(0xE6));  // µ
  EXPECT_EQ(latin1.TypedCode(0xA4), std::nullopt);  // ¤: code page 437 has none
  EXPECT_EQ(latin1.TypedCode(0x85), std::nullopt);  // a C1 control
  const GlyphSet latin9(UpperHalfOf("ISO-8859-15"), kXtermLineDrawing);
  // The same byte as the ¤ above is the euro sign in this set, which code page 437 lacks as well.
  EXPECT_EQ(latin9.TypedCode(0xA4), std::nullopt);  // €
  EXPECT_EQ(latin9.TypedCode(0xE9), std::optional<std::uint8_t>(0x82));
}

// The names whose character set is known without loading the locale, and
// those that must be looked up.
TEST(GlyphSet, ALocaleNameSaysItsCharacterSetOnlyWhenItNamesIt) {
  // nullopt means the locale must be looked up, and that holds even for a name that spells out a
  // set other than UTF-8, such as ru_RU.KOI8-R. "utf8" comes back in its standard spelling, and a
  // modifier such as @euro is ignored.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"", "ANSI_X3.4-1968"},
      {"C", "ANSI_X3.4-1968"},
      {"POSIX", "ANSI_X3.4-1968"},
      {"C.UTF-8", "UTF-8"},
      {"en_US.utf8", "UTF-8"},
      {"de_DE.UTF-8@euro", "UTF-8"},
      {"en_US.ISO-8859-1", std::nullopt},
      {"en_US", std::nullopt},
      {"de_DE@euro", std::nullopt},
      {"ru_RU.KOI8-R", std::nullopt},
  };
  for (const auto& [name, codeset] : cases) {
    EXPECT_EQ(CodesetOfLocaleName(name), codeset) << name;
  }
}

}  // namespace
}  // namespace quadrell
