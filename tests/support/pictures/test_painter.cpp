#include "tests/support/pictures/test_painter.h"

#include "vga/vga_font.h"

namespace quadrell::test {
namespace {

// The standard text palette, written out from the hardware's 2-bit levels:
// each of red, green and blue is 0, 0x55, 0xAA or 0xFF, and colour 6 is
// brown (half green) rather than dark yellow.
std::uint32_t PaletteColour(int index) {
  const int low = (index & 8) != 0 ? 0x55 : 0x00;
  auto level = [&](int bit) { return (index & bit) != 0 ? low + 0xAA : low; };
  int red = level(4);
  int green = level(2);
  const int blue = level(1);
  if (index == 6) {
    green = 0x55;
  }
  return static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
}

bool DotOfGlyph(std::uint8_t code, int line, int dot) {
  if (dot == 8) {
    // Only the line-drawing block C0-DF carries its last dot into the gap.
    return code >= 192 && code <= 223 && DotOfGlyph(code, line, 7);
  }
  return ((kVgaFont[code][line] << dot) & 0x80) != 0;
}

bool CursorCovers(const ExpectedView& view, int row, int column, int line) {
  if (view.cursorShape == CursorShape::kHidden || !view.cursorShown) {
    return false;
  }
  if (row != view.cursorRow || column != view.cursorColumn) {
    return false;
  }
  // The underline is the cell's last scan line; the half block its lower
  // eight.
  const int top = view.cursorShape == CursorShape::kUnderline ? 15 : 8;
  return line >= top;
}

std::uint32_t DotColour(const CellGrid& cells, const ExpectedView& view, int x, int y) {
  const int row = y / 16 + 1;
  const int column = x / 9 + 1;
  const int line = y % 16;
  const Cell cell = cells[row - 1][column - 1];
  const int foreground = cell.attribute % 16;
  const int background = (cell.attribute / 16) % 8;
  const bool blinking = cell.attribute >= 128;
  bool lit = DotOfGlyph(cell.code, line, x % 9);
  if (blinking && !view.blinkingTextShown) {
    lit = false;
  }
  if (CursorCovers(view, row, column, line)) {
    lit = true;
  }
  return PaletteColour(lit ? foreground : background);
}

}  // namespace

Picture DrawExpected(const CellGrid& cells, const ExpectedView& view) {
  Picture picture{.width = 720, .height = 400, .pixels = {}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(DotColour(cells, view, x, y));
    }
  }
  return picture;
}

}  // namespace quadrell::test
