#include "terminal/glyph_set.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <utility>

#include "console/cp437.h"

namespace quadrell {
namespace {

// Box glyphs and the other characters of the VT100 line-drawing set, by
// the letter that names them there. The double and mixed lines become the
// single ones of the same shape.
struct LineDrawingGlyph {
  // Both ends belong to the range: 0x2552 to 0x2554 are three corners that share the letter l.
  char32_t first;
  char32_t last;
  char letter;
};

constexpr LineDrawingGlyph kLineDrawingGlyphs[] = {
    {0x2500, 0x2500, 'q'}, {0x2550, 0x2550, 'q'}, {0x2502, 0x2502, 'x'}, {0x2551, 0x2551, 'x'},
    {0x250C, 0x250C, 'l'}, {0x2552, 0x2554, 'l'}, {0x2510, 0x2510, 'k'}, {0x2555, 0x2557, 'k'},
    {0x2514, 0x2514, 'm'}, {0x2558, 0x255A, 'm'}, {0x2518, 0x2518, 'j'}, {0x255B, 0x255D, 'j'},
    {0x251C, 0x251C, 't'}, {0x255E, 0x2560, 't'}, {0x2524, 0x2524, 'u'}, {0x2561, 0x2563, 'u'},
    {0x252C, 0x252C, 'w'}, {0x2564, 0x2566, 'w'}, {0x2534, 0x2534, 'v'}, {0x2567, 0x2569, 'v'},
    {0x253C, 0x253C, 'n'}, {0x256A, 0x256C, 'n'}, {0x2588, 0x2588, '0'}, {0x2591, 0x2591, 'h'},
    {0x2592, 0x2593, 'a'}, {0x00B0, 0x00B0, 'f'}, {0x00B1, 0x00B1, 'g'}, {0x2264, 0x2264, 'y'},
    {0x2265, 0x2265, 'z'}, {0x03C0, 0x03C0, '{'}, {0x00A3, 0x00A3, '}'}, {0x00B7, 0x00B7, '~'},
    {0x2219, 0x2219, '~'}, {0x2190, 0x2190, ','}, {0x2192, 0x2192, '+'}, {0x2191, 0x2191, '-'},
    {0x2193, 0x2193, '.'}, {0x2666, 0x2666, '`'}, {0x25C6, 0x25C6, '`'},
};

std::optional<char> LineDrawingLetter(char32_t codePoint) {
  for (const LineDrawingGlyph& glyph : kLineDrawingGlyphs) {
    if (codePoint >= glyph.first && codePoint <= glyph.last) {
      return glyph.letter;
    }
  }
  return std::nullopt;
}

bool IsBoxGlyph(char32_t codePoint) {
  return codePoint >= 0x2500 && codePoint <= 0x259F;
}

// A plain ASCII character of about the same look.
char StandIn(char32_t codePoint) {
  // The order of the tests matters: the plain lines lie inside the range that gives '+', and the
  // half blocks 0x258C and 0x2590 inside the one that gives '#', so they are picked out first.
  if (codePoint == 0x2500 || codePoint == 0x2550 || codePoint == 0x2580 || codePoint == 0x2584) {
    return '-';
  }
  if (codePoint == 0x2502 || codePoint == 0x2551 || codePoint == 0x258C || codePoint == 0x2590) {
    return '|';
  }
  if (codePoint >= 0x2500 && codePoint <= 0x257F) {
    return '+';
  }
  if ((codePoint >= 0x2588 && codePoint <= 0x259F) || codePoint == 0x25A0) {
    return '#';
  }
  if (codePoint == 0x00A0) {
    return ' ';
  }
  return '?';
}

bool SevenBitText(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A line-drawing set that can be used: both switches there, and nothing but
// 7-bit bytes in them.
bool Usable(const LineDrawing& lineDrawing) {
  // An empty switch has to be refused by itself, since SevenBitText is true for empty text.
  return !lineDrawing.on.empty() && !lineDrawing.off.empty() && SevenBitText(lineDrawing.on) &&
         SevenBitText(lineDrawing.off);
}

// The glyph as the line-drawing set shows it, switches included, where the
// set has it.
std::optional<std::string> InLineDrawingSet(char32_t codePoint, const LineDrawing& lineDrawing) {
  const std::optional<char> letter = LineDrawingLetter(codePoint);
  if (!letter) {
    return std::nullopt;
  }
  // acsc is a list of pairs, the letter and then the character to send for it. With "qDx3", 0x2550
  // has the letter q and becomes the on switch, D and the off switch. An odd character at the end
  // is ignored, and a pair whose second half is not visible ASCII is passed over.
  for (std::size_t i = 0; i + 1 < lineDrawing.acsc.size(); i += 2) {
    const auto shown = static_cast<unsigned char>(lineDrawing.acsc[i + 1]);
    if (lineDrawing.acsc[i] == *letter && shown > 0x20 && shown < 0x7F) {
      return lineDrawing.on + static_cast<char>(shown) + lineDrawing.off;
    }
  }
  return std::nullopt;
}

// A box glyph from the line-drawing set, or a stand-in; the text, and
// whether it is the set's.
std::pair<std::string, bool> BoxGlyphText(char32_t codePoint, const LineDrawing& lineDrawing) {
  if (Usable(lineDrawing)) {
    if (std::optional<std::string> drawn = InLineDrawingSet(codePoint, lineDrawing)) {
      return {std::move(*drawn), true};
    }
  }
  return {std::string(1, StandIn(codePoint)), false};
}

}  // namespace

// The UTF-8 texts come already packed, so Pack is not needed here.
GlyphSet::GlyphSet() {
  const GlyphTexts utf8 = Utf8GlyphTexts();
  texts_ = utf8.bytes;
  starts_ = utf8.starts;
}

GlyphSet::GlyphSet(const UpperHalf& upperHalf, const LineDrawing& lineDrawing) : utf8Input_(false) {
  const bool drawsLines = Usable(lineDrawing);
  Texts texts;
  for (int code = 0; code < 256; ++code) {
    const char32_t codePoint = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    std::string& text = texts[code];
    // ASCII is settled first and sent as itself, whatever the upper half holds.
    if (codePoint >= 0x20 && codePoint < 0x7F) {
      text = std::string(1, static_cast<char>(codePoint));
      continue;
    }
    const auto byte = std::find(upperHalf.begin(), upperHalf.end(), codePoint);
    // Unset entries of the upper half are 0, so low code points must not count as found; places
    // below 0x20 would be the control bytes 0x80 to 0x9F. In ISO-8859-1 the plus-minus sign 0xB1
    // is found at place 0x31 and sent as 0x80 + 0x31 = 0xB1.
    if (codePoint >= 0xA0 && byte != upperHalf.end() && byte - upperHalf.begin() >= 0x20) {
      text = std::string(1, static_cast<char>(0x80 + (byte - upperHalf.begin())));
      continue;
    }
    text = std::string(1, StandIn(codePoint));
    // What the set has in no other way, or only as a stand-in of another
    // look, comes from the line-drawing set where it has it.
    if (drawsLines && (IsBoxGlyph(codePoint) || text == "?")) {
      if (std::optional<std::string> drawn = InLineDrawingSet(codePoint, lineDrawing)) {
        text = std::move(*drawn);
        // Marks a text that carries the switches around its character.
        shifted_[code] = true;
      }
    }
  }
  if (drawsLines) {
    shiftIn_ = lineDrawing.on;
    shiftOut_ = lineDrawing.off;
  }
  // The way back, for typed bytes 0xA0 to 0xFF: the character of the byte, then its CP437 code. An
  // unset entry gives no code.
  for (int byte = 0x20; byte < 0x80; ++byte) {
    const char32_t codePoint = upperHalf[byte];
    const std::optional<std::uint8_t> code =
        codePoint >= 0xA0 ? UnicodeToCp437(codePoint) : std::nullopt;
    typed_[byte] = code;
  }
  Pack(texts);
}

GlyphSet GlyphSet::Utf8WithLineDrawing(const LineDrawing& lineDrawing) {
  // Starts as a plain UTF-8 set, so what is not replaced below, such as the handling of typed
  // bytes, stays that of UTF-8.
  GlyphSet glyphs;
  Texts texts;
  for (int code = 0; code < 256; ++code) {
    const char32_t codePoint = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    if (IsBoxGlyph(codePoint)) {
      std::tie(texts[code], glyphs.shifted_[code]) = BoxGlyphText(codePoint, lineDrawing);
    } else {
      texts[code] = GlyphText(static_cast<std::uint8_t>(code));
    }
  }
  if (Usable(lineDrawing)) {
    glyphs.shiftIn_ = lineDrawing.on;
    glyphs.shiftOut_ = lineDrawing.off;
  }
  glyphs.Pack(texts);
  return glyphs;
}

// Gives one code's text without building a whole set. It goes through BoxGlyphText and GlyphText
// as Utf8WithLineDrawing does, so the two agree.
std::string GlyphSet::Utf8WithLineDrawingText(const LineDrawing& lineDrawing, std::uint8_t code) {
  const char32_t codePoint = Cp437ToUnicode(code);
  return IsBoxGlyph(codePoint) ? BoxGlyphText(codePoint, lineDrawing).first
                               : std::string(GlyphText(code));
}

// The text of a code runs from its start to the start of the next, and one extra entry closes the
// last. Texts "A", "" and "BC" would start at 0, 1 and 1, with 3 as the end. The offsets are 16
// bits wide, so all texts together must stay below 65536 bytes.
void GlyphSet::Pack(const Texts& texts) {
  std::size_t size = 0;
  for (const std::string& text : texts) {
    size += text.size();
  }
  texts_.clear();
  texts_.reserve(size);
  for (std::size_t code = 0; code < texts.size(); ++code) {
    starts_[code] = static_cast<std::uint16_t>(texts_.size());
    texts_ += texts[code];
  }
  starts_[texts.size()] = static_cast<std::uint16_t>(texts_.size());
}

std::optional<std::uint8_t> GlyphSet::TypedCode(unsigned char byte) const {
  return byte >= 0x80 ? typed_[byte - 0x80] : std::optional<std::uint8_t>(byte);
}

UpperHalf UpperHalfOf(std::string_view codeset) {
  // Stays all zero for a codeset not known here; a GlyphSet made from it then finds no character
  // in the upper half.
  UpperHalf half{};
  const bool latin1 = codeset == "ISO-8859-1";
  const bool latin9 = codeset == "ISO-8859-15";
  if (!latin1 && !latin9) {
    return half;
  }
  for (int byte = 0x20; byte < 0x80; ++byte) {
    half[byte] = static_cast<char32_t>(0x80 + byte);
  }
  if (latin9) {
    constexpr std::pair<int, char32_t> kChanged[] = {
        {0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
        {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178},
    };
    for (const auto& [byte, codePoint] : kChanged) {
      half[byte - 0x80] = codePoint;
    }
  }
  return half;
}

std::optional<std::string> CodesetOfLocaleName(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") {
    return "ANSI_X3.4-1968";
  }
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    return std::nullopt;
  }
  // The codeset as glibc compares it: letters and digits, in lower case.
  std::string codeset;
  // For "de_DE.UTF-8@euro" the dot is at 5 and the @ at 11, which leaves the 5 characters "UTF-8"
  // and then "utf8". Without an @ the length is far too large, and substr stops at the end of the
  // name.
  for (const char c : name.substr(dot + 1, name.find('@', dot) - dot - 1)) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (codeset == "utf8") {
    return "UTF-8";
  }
  return std::nullopt;
}

bool WritesUtf8(std::string_view codeset) {
  // ASCII and an empty name count as UTF-8, so the locale "C", which CodesetOfLocaleName turns
  // into ANSI_X3.4-1968, gets UTF-8 as well.
  return codeset.empty() || codeset == "UTF-8" || codeset == "utf8" ||
         codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset == "US-ASCII";
}

}  // namespace quadrell
