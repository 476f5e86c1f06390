// The text screen as the VGA text mode shows it: 80x25 cells of 9x16 dots,
// a 720x400 picture. Pure: a frame in, pixels out. The window shows it; the
// icon and the README's pictures are made from it.
//
// A picture is scaled to whatever shows it, so it always holds the whole
// screen: a device that shows pictures is never too small, and its frames
// never carry the size notice.
#pragma once

#include <cstdint>
#include <vector>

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

// The cells, the cursor and the blink phases of `frame`, painted into
// `picture`, which is made 720x400 when it is not.
void PaintFrame(const Frame& frame, Picture& picture);
Picture PaintFrame(const Frame& frame);

// True when the two frames paint the same picture: a blink phase counts
// only where something blinks, the cursor's place only where it shows.
bool PaintsAlike(const Frame& a, const Frame& b);

// The part of `picture` at (x, y) of `width` by `height` pixels.
Picture CropPicture(const Picture& picture, int x, int y, int width, int height);

}  // namespace quadrell
