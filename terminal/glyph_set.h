// What the terminal is sent for each of the 256 character codes, and which
// code each byte typed on the keyboard stands for. In UTF-8 every glyph is
// itself. In an 8-bit character set a glyph goes out as its byte where the
// set has it, as a line-drawing character (the terminal's alternate set)
// for the box glyphs, and as a plain ASCII stand-in otherwise; no byte from
// 0x80 to 0x9F is ever sent, since an 8-bit terminal takes those as
// control codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quadrell {

// The Unicode character of each byte 0x80-0xFF of an 8-bit set; 0 where
// the byte is no character (or is one that must never be sent).
using UpperHalf = std::array<char32_t, 128>;

// The terminal's line-drawing set as terminfo describes it: `acsc` pairs
// each VT100 line-drawing letter with the byte the terminal shows it for,
// and `smacs`/`rmacs` switch the set on and off.
struct LineDrawing {
  std::string acsc;
  std::string on;
  std::string off;
};

class GlyphSet {
 public:
  // UTF-8 out and in.
  GlyphSet();
  // An 8-bit set: its upper half, and the terminal's line-drawing set
  // (empty strings: it has none).
  GlyphSet(const UpperHalf& upperHalf, const LineDrawing& lineDrawing);
  // The same, for the line-drawing set alone (box glyphs that take two
  // cells as UTF-8): glyphs that are not box glyphs stay UTF-8.
  static GlyphSet Utf8WithLineDrawing(const LineDrawing& lineDrawing);
  // What Utf8WithLineDrawing(lineDrawing) sends for `code`, without the
  // whole set.
  static std::string Utf8WithLineDrawingText(const LineDrawing& lineDrawing, std::uint8_t code);

  bool utf8() const { return utf8Input_; }
  std::string_view Text(std::uint8_t code) const {
    // The starts are made with the texts: no check needed.
    return {texts_.data() + starts_[code],
            static_cast<std::size_t>(starts_[code + 1u] - starts_[code])};
  }
  // True where the text switches to the line-drawing set: a repeat of it
  // would repeat the switch, not the glyph.
  bool Shifted(std::uint8_t code) const { return shifted_[code]; }
  // The switches into and out of the line-drawing set that shifted texts
  // begin and end with.
  const std::string& shiftIn() const { return shiftIn_; }
  const std::string& shiftOut() const { return shiftOut_; }
  // The code typed as byte 0x80-0xFF in an 8-bit set, if code page 437
  // has its character.
  std::optional<std::uint8_t> TypedCode(unsigned char byte) const;

 private:
  using Texts = std::array<std::string, 256>;
  // Keeps `texts`, one after the other.
  void Pack(const Texts& texts);

  // Every code's text one after the other: a set is copied with the
  // capabilities, and is small this way.
  std::string texts_;
  std::array<std::uint16_t, 257> starts_{};
  std::array<bool, 256> shifted_{};
  std::string shiftIn_;
  std::string shiftOut_;
  std::array<std::optional<std::uint8_t>, 128> typed_{};
  bool utf8Input_ = true;
};

// The upper half of a character set named as nl_langinfo(CODESET) names
// it: ISO-8859-1 and ISO-8859-15 are known; any other 8-bit set is taken
// as plain ASCII (nothing from the upper half is sent or read).
UpperHalf UpperHalfOf(std::string_view codeset);
// Whether the locale's character set is written as UTF-8: UTF-8 itself,
// and the C/POSIX locale's plain ASCII, which nearly always stands for a
// UTF-8 terminal run without a locale.
bool WritesUtf8(std::string_view codeset);
// The character set that the locale name `name` (as LC_ALL, LC_CTYPE or
// LANG give it) stands for, where the name alone says: "UTF-8" for a name
// whose codeset is UTF-8, the C locale's "ANSI_X3.4-1968" for C, POSIX or
// no name. Nothing where only the locale itself can tell, so that it is
// loaded only then.
std::optional<std::string> CodesetOfLocaleName(std::string_view name);

}  // namespace quadrell
