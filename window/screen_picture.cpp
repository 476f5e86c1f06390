/*
 * Turns a grid of cells into pixels: PaintScreen fills one block per cell, then lays the cursor
 * over the result, so the cursor has to come last. Cells are indexed from 0 here, while the
 * cursor's row and column count from 1. No state is kept between calls; the blink phases passed in
 * decide what is visible.
 */
#include "window/screen_picture.h"

#include <algorithm>

#include "window/text_palette.h"
#include "window/vga_font.h"

namespace quadrell {
namespace {

// The line-drawing codes, whose ninth column repeats the eighth so that
// horizontal edges join from cell to cell.
bool ExtendsToNinthColumn(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

// Scan lines of the cell the cursor covers: the underline or the lower half.
int FirstCursorLine(CursorShape shape) {
  // The cursor runs from this line to the bottom of the cell: 8 to 15 or 14 to 15.
  return shape == CursorShape::kHalfBlock ? 8 : 14;
}

// The attribute holds the foreground in bits 0-3, the background in bits 4-6 and blinking in bit
// 7: 0x9E is colour 14 on colour 1, blinking.
void PaintCell(Cell cell, int row, int column, BlinkPhases phases, Picture& picture) {
  const std::uint32_t foreground = kTextPalette[cell.attribute & 0x0F];
  const std::uint32_t background = kTextPalette[(cell.attribute >> 4) & 0x07];
  const bool hidden = (cell.attribute & 0x80) != 0 && !phases.textShown;
  const GlyphRows& glyph = kVgaFont[cell.code];
  for (int line = 0; line < kCellHeight; ++line) {
    // With no dots set, a hidden cell is painted wholly in its background.
    const unsigned dots = hidden ? 0U : glyph[line];
    // Bit 0 is the eighth, rightmost dot of the glyph.
    const unsigned ninth = ExtendsToNinthColumn(cell.code) ? dots & 1U : 0U;
    std::uint32_t* out =
        &picture.pixels[(row * kCellHeight + line) * kPictureWidth + column * kCellWidth];
    for (int dot = 0; dot < kGlyphWidth; ++dot) {
      out[dot] = (dots & (0x80U >> dot)) != 0 ? foreground : background;
    }
    out[kGlyphWidth] = ninth != 0 ? foreground : background;
  }
}

// The position is not checked, so it must lie on the screen.
void PaintCursor(const CellGrid& cells, CursorView cursor, Picture& picture) {
  const Cell cell = cells[cursor.row - 1][cursor.column - 1];
  const std::uint32_t colour = kTextPalette[cell.attribute & 0x0F];
  for (int line = FirstCursorLine(cursor.shape); line < kCellHeight; ++line) {
    std::uint32_t* out = &picture.pixels[((cursor.row - 1) * kCellHeight + line) * kPictureWidth +
                                         (cursor.column - 1) * kCellWidth];
    std::fill(out, out + kCellWidth, colour);
  }
}

}  // namespace

void PaintScreen(const CellGrid& cells, CursorView cursor, BlinkPhases phases, Picture& picture) {
  picture.width = kPictureWidth;
  picture.height = kPictureHeight;
  // Stale pixels need no clearing, as the cells cover the whole picture.
  picture.pixels.resize(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      PaintCell(cells[row][column], row, column, phases, picture);
    }
  }
  if (cursor.shape != CursorShape::kHidden && phases.cursorShown) {
    PaintCursor(cells, cursor, picture);
  }
}

Picture PaintScreen(const CellGrid& cells, CursorView cursor, BlinkPhases phases) {
  Picture picture;
  PaintScreen(cells, cursor, phases, picture);
  return picture;
}

// Nothing is clipped: the rectangle must lie inside the picture.
Picture CropPicture(const Picture& picture, int x, int y, int width, int height) {
  Picture part{.width = width, .height = height, .pixels = {}};
  part.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int line = y; line < y + height; ++line) {
    const auto first = picture.pixels.begin() + line * picture.width + x;
    part.pixels.insert(part.pixels.end(), first, first + width);
  }
  return part;
}

}  // namespace quadrell
