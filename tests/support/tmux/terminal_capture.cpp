/*
 * Turns a captured byte stream into cells and the cells into maps of letters that a test can
 * compare. ParseCapture walks the bytes once: colour sequences go through SgrCodes into one
 * running Rendition, and every glyph that fits the screen is stored with a copy of it. The cursor
 * is not in the bytes, so it keeps its default there. The Map methods then reduce each cell to a
 * glyph and a letter, and the overload taking an expected map also evens out differences that a
 * blank cannot show.
 */
#include "tests/support/tmux/terminal_capture.h"

#include <string>
#include <vector>

#include "console/utf8.h"

namespace quadrell::testing {
namespace {

// Colours as tmux writes them in a capture, back to the text palette.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colours and attributes in force while a capture is read.
struct Rendition : TerminalCell {
  // Codes act from left to right on what earlier sequences left, so 0;1;31 clears everything, then
  // sets bold and foreground 4. The mark in other lasts until a code 0.
  void Apply(const std::vector<int>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int code = codes[i];
      if (code == 0) {
        *this = Rendition{};
      } else if (code == 1) {
        bold = true;
      } else if (code == 22) {
        bold = false;
      } else if (code == 4) {
        underline = true;
      } else if (code == 24) {
        underline = false;
      } else if (code == 7) {
        reverse = true;
      } else if (code == 27) {
        reverse = false;
      } else if (code == 5) {
        blink = true;
      } else if (code == 25) {
        blink = false;
      } else if (code >= 30 && code <= 37) {
        foreground = kAnsiToPc[code - 30];
      } else if (code >= 90 && code <= 97) {
        foreground = 8 + kAnsiToPc[code - 90];
      } else if (code == 39) {
        foreground.reset();
      } else if (code >= 40 && code <= 47) {
        background = kAnsiToPc[code - 40];
      } else if (code == 49) {
        background.reset();
      } else if ((code == 38 || code == 48) && i + 1 < codes.size()) {
        // 256 colours (5;n) or direct colour (2;r;g;b): the first 16 of
        // the 256 are the palette; anything else has no text attribute.
        const bool indexed = codes[i + 1] == 5 && i + 2 < codes.size();
        // With 38;5;9, n is 9 and the foreground becomes 8 + kAnsiToPc[1] = 12. A background stops
        // at 7, as an attribute byte has only three bits for it.
        const int n = indexed ? codes[i + 2] : -1;
        std::optional<int>& target = code == 38 ? foreground : background;
        if (indexed && n >= 0 && n < (code == 38 ? 16 : 8)) {
          target = n < 8 ? kAnsiToPc[n] : 8 + kAnsiToPc[n - 8];
        } else {
          other = true;
        }
        // Steps over the arguments so that they are not read as codes of their own; the loop's ++i
        // then passes the last one.
        i += indexed ? 2 : 4;
      } else {
        other = true;
      }
    }
  }
};

// An empty parameter counts as 0, so a bare ESC [ m yields {0}, a reset. The caller passes only
// digits and separators, which the digit arithmetic relies on.
std::vector<int> SgrCodes(std::string_view parameters) {
  std::vector<int> codes;
  int value = 0;
  for (const char c : parameters) {
    if (c == ';' || c == ':') {
      codes.push_back(value);
      value = 0;
    } else {
      value = value * 10 + (c - '0');
    }
  }
  codes.push_back(value);
  return codes;
}

std::string Utf8(char32_t codePoint) {
  std::string out;
  AppendUtf8(out, codePoint);
  return out;
}

}  // namespace

TerminalScreen ParseCapture(std::string_view capture) {
  TerminalScreen screen;
  Rendition rendition;  // carries on from one line to the next, as tmux writes it
  int row = 0;
  int column = 0;
  for (std::size_t i = 0; i < capture.size();) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\n') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    if (byte == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
      const std::size_t end = capture.find_first_not_of("0123456789;:", i + 2);
      if (end != std::string_view::npos && capture[end] == 'm') {
        rendition.Apply(SgrCodes(capture.substr(i + 2, end - i - 2)));
      }
      // A sequence with another final byte is skipped without effect, and an unfinished one ends
      // the parse.
      i = end == std::string_view::npos ? capture.size() : end + 1;
      continue;
    }
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t glyph = length == 1   ? byte
                     : length == 2 ? byte & 0x1F
                     : length == 3 ? byte & 0x0F
                                   : byte & 0x07;
    // Each further byte adds six bits: E2 94 80 starts as 2, becomes 0x94, then 0x2500. The bound
    // keeps a character cut off at the end from reading past the capture.
    for (int k = 1; k < length && i + k < capture.size(); ++k) {
      glyph = (glyph << 6) | (static_cast<unsigned char>(capture[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    if (row < kScreenRows && column < kScreenColumns) {
      TerminalCell& cell = screen.cells[row][column];
      // Copies only the TerminalCell part and overwrites the glyph too, so the glyph must be set
      // afterwards.
      cell = rendition;
      cell.glyph = glyph;
    }
    ++column;
  }
  return screen;
}

std::optional<std::uint8_t> TerminalCell::attribute() const {
  if (!foreground || !background || other || underline || reverse) {
    return std::nullopt;
  }
  // Foreground 7 with bold on background 1 gives 15 and so 0x1F; blinking adds 0x80.
  const int shown = bold ? *foreground | 8 : *foreground;
  return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (*background << 4) | shown);
}

char TerminalCell::RenditionLetter() const {
  if (foreground || background || other || (underline && reverse)) {
    return '?';
  }
  // Bold turns the letter of reverse or underline into a capital, so bold reverse is R; b stands
  // for bold alone.
  const char letter = reverse ? 'r' : underline ? 'u' : bold ? 'b' : '.';
  return bold && letter != 'b' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

namespace {

// What a blank shows of its rendition: bold is on its glyph only.
char BlankLetter(char letter) {
  switch (letter) {
    case 'b':
      return '.';
    case 'R':
      return 'r';
    case 'U':
      return 'u';
    default:
      return letter;
  }
}

}  // namespace

ScreenMap TerminalScreen::RenditionMap() const {
  ScreenMap map;
  map.renditions = true;
  for (int row = 0; row < kScreenRows; ++row) {
    for (const TerminalCell& cell : cells[row]) {
      map.glyphs[row] += cell.glyph;
      map.colours[row] += cell.RenditionLetter();
    }
  }
  map.cursor = cursor;
  return map;
}

ScreenMap TerminalScreen::Map() const {
  ScreenMap map;
  for (int row = 0; row < kScreenRows; ++row) {
    for (const TerminalCell& cell : cells[row]) {
      const std::optional<std::uint8_t> attribute = cell.attribute();
      map.glyphs[row] += cell.glyph;
      map.colours[row] += attribute ? ColourLetter(*attribute) : '?';
    }
  }
  map.cursor = cursor;
  return map;
}

ScreenMap TerminalScreen::Map(const ScreenMap& expected) const {
  if (expected.renditions) {
    ScreenMap map = RenditionMap();
    for (int row = 0; row < kScreenRows; ++row) {
      for (int column = 0; column < kScreenColumns; ++column) {
        char& letter = map.colours[row][column];
        const char wanted = expected.colours[row][column];
        // Reducing both letters lets a bold blank match a plain one, while reverse or underline on
        // only one side still shows as a difference.
        if (map.glyphs[row][column] == U' ' && BlankLetter(letter) == BlankLetter(wanted)) {
          letter = wanted;
        }
      }
    }
    return map;
  }
  ScreenMap map = Map();
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const TerminalCell& cell = cells[row][column];
      const std::optional<std::uint8_t> wanted = AttributeOfLetter(expected.colours[row][column]);
      // The shift and mask drop the blink bit: 0x9F gives 9, then background 1. A default
      // background holds no value and so never matches.
      if (cell.glyph == U' ' && !cell.other && wanted && cell.background == (*wanted >> 4 & 7)) {
        map.colours[row][column] = expected.colours[row][column];
      }
    }
  }
  return map;
}

std::string TerminalScreen::Row(int row) const {
  std::string text;
  for (const TerminalCell& cell : cells[row - 1]) {
    text += Utf8(cell.glyph);
  }
  return text;
}

// Searches row by row, so a text that runs on into the next row is not found.
bool TerminalScreen::Contains(std::string_view text) const {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (Row(row).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace quadrell::testing
