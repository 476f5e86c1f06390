// The text screen as the VGA text mode shows it: 80x25 cells of 9x16 dots,
// a 720x400 picture. Pure: cells, cursor and blink phases in, pixels out.
// The window device shows it; the icon and the screenshots are made from it.
#pragma once

#include <cstdint>
#include <vector>

#include "console/console_device.h"
#include "console/frame.h"

namespace quadrell {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kPictureWidth = kScreenColumns * kCellWidth;
constexpr int kPictureHeight = kScreenRows * kCellHeight;

// Pixels as 0xRRGGBB, row by row from the top left.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[y * width + x]; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

struct CursorView {
  int row = 1;
  int column = 1;
  CursorShape shape = CursorShape::kHidden;
};

// Paints into `picture`, which is made 720x400 when it is not.
void PaintScreen(const CellGrid& cells, CursorView cursor, BlinkPhases phases, Picture& picture);
Picture PaintScreen(const CellGrid& cells, CursorView cursor, BlinkPhases phases);

// The part of `picture` at (x, y) of `width` by `height` pixels.
Picture CropPicture(const Picture& picture, int x, int y, int width, int height);

}  // namespace quadrell
