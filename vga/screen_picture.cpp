/*
 * Paints a text frame into pixels, compares frames by what they would paint, and cuts parts out of
 * pictures. PaintFrame draws every cell first and then the cursor over them, if it shows.
 * PaintsAlike uses the same cursor test as the painter, so a caller can skip painting when it
 * returns true; a change to what the painter draws must be matched there.
 */
#include "vga/screen_picture.h"

#include <algorithm>

#include "console/blink_timing.h"

#include "vga/text_palette.h"
#include "vga/vga_font.h"

namespace quadrell {
namespace {

// The line-drawing codes, whose ninth column repeats the eighth so that
// horizontal edges join from cell to cell.
bool ExtendsToNinthColumn(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

// The first scan line the cursor covers, down to the cell's last: the
// underline is the bottom scan line alone, the half block the lower half.
int FirstCursorLine(CursorShape shape) {
  return shape == CursorShape::kHalfBlock ? kCellHeight / 2 : kCellHeight - 1;
}

void PaintCell(Cell cell, int row, int column, BlinkPhases phases, Picture& picture) {
  const std::uint32_t foreground = kTextPalette[cell.attribute & 0x0F];
  // The attribute holds the foreground in its low four bits, the background in the next three and
  // blinking in the top one: 0x9E is blinking colour 14 on colour 1.
  const std::uint32_t background = kTextPalette[(cell.attribute >> 4) & 0x07];
  const bool hidden = (cell.attribute & 0x80) != 0 && !phases.textShown;
  const GlyphRows& glyph = kVgaFont[cell.code];
  for (int line = 0; line < kCellHeight; ++line) {
    const unsigned dots = hidden ? 0U : glyph[line];
    // Taken from the dots after hiding, so the ninth column blinks along with the rest of the
    // glyph.
    const unsigned ninth = ExtendsToNinthColumn(cell.code) ? dots & 1U : 0U;
    std::uint32_t* out =
        &picture.pixels[(row * kCellHeight + line) * kPictureWidth + column * kCellWidth];
    for (int dot = 0; dot < kGlyphWidth; ++dot) {
      out[dot] = (dots & (0x80U >> dot)) != 0 ? foreground : background;
    }
    out[kGlyphWidth] = ninth != 0 ? foreground : background;
  }
}

bool CursorShows(const Frame& frame) {
  return frame.cursorShape != CursorShape::kHidden && frame.blink.cursorShown;
}

void PaintCursor(const Frame& frame, Picture& picture) {
  // Cursor positions count from 1 and the grid from 0. The cursor takes the cell's foreground even
  // while the cell's blinking text is hidden.
  const Cell cell = frame.cells[frame.cursorRow - 1][frame.cursorColumn - 1];
  const std::uint32_t colour = kTextPalette[cell.attribute & 0x0F];
  for (int line = FirstCursorLine(frame.cursorShape); line < kCellHeight; ++line) {
    std::uint32_t* out =
        &picture.pixels[((frame.cursorRow - 1) * kCellHeight + line) * kPictureWidth +
                        (frame.cursorColumn - 1) * kCellWidth];
    std::fill(out, out + kCellWidth, colour);
  }
}

}  // namespace

void PaintFrame(const Frame& frame, Picture& picture) {
  picture.width = kPictureWidth;
  picture.height = kPictureHeight;
  // A picture already of this size keeps its storage. Old pixels need no clearing, since the cells
  // cover every dot.
  picture.pixels.resize(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      PaintCell(frame.cells[row][column], row, column, frame.blink, picture);
    }
  }
  if (CursorShows(frame)) {
    PaintCursor(frame, picture);
  }
}

Picture PaintFrame(const Frame& frame) {
  Picture picture;
  PaintFrame(frame, picture);
  return picture;
}

bool PaintsAlike(const Frame& a, const Frame& b) {
  if (a.cells != b.cells || CursorShows(a) != CursorShows(b)) {
    return false;
  }
  if (CursorShows(a) && (a.cursorRow != b.cursorRow || a.cursorColumn != b.cursorColumn ||
                         a.cursorShape != b.cursorShape)) {
    return false;
  }
  // The text phase matters only if something blinks; the cells are already known to be equal, so
  // looking at one frame is enough.
  return a.blink.textShown == b.blink.textShown || !HasBlinkingCell(a.cells);
}

Picture CropPicture(const Picture& picture, int x, int y, int width, int height) {
  Picture part{.width = width, .height = height, .pixels = {}};
  part.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int line = y; line < y + height; ++line) {
    // Nothing is clipped here: the area asked for must lie inside the picture.
    const auto first = picture.pixels.begin() + line * picture.width + x;
    part.pixels.insert(part.pixels.end(), first, first + width);
  }
  return part;
}

}  // namespace quadrell
