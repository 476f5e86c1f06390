/*
 * Places a picture inside an output, finds what changed between two pictures and copies just that
 * part across at the placed size. PlacePicture gives the Placement and ChangedArea the DotArea
 * that DrawScaled combines into output dots, clipped to the output. All of it is integer
 * arithmetic on the arguments, with no state kept between calls.
 */
#include "vga/picture_scaling.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "vga/screen_picture.h"

namespace quadrell {
namespace {

constexpr int kCorrectedHeight = kPictureWidth * 3 / 4;

}  // namespace

int PictureHeight(bool aspectCorrected) {
  return aspectCorrected ? kCorrectedHeight : kPictureHeight;
}

Placement PlacePicture(int outputWidth, int outputHeight, bool aspectCorrected) {
  const int stepHeight = PictureHeight(aspectCorrected);
  // Division rounds down, so the smaller quotient fits both ways: 1920x1080 uncorrected gives
  // min(2, 2) = 2, a 1440x800 picture at (240, 140). An output short of one step in either
  // direction gives 0.
  const int scale = std::min(outputWidth / kPictureWidth, outputHeight / stepHeight);
  int width = kPictureWidth * scale;
  int height = stepHeight * scale;
  if (scale == 0) {
    // Smaller than the picture: fit it whole, keeping its proportions.
    width = std::min(outputWidth, outputHeight * kPictureWidth / stepHeight);
    // Follows from the width just chosen: a 360x400 output, uncorrected, gets 360 by 360 * 400 /
    // 720 = 200.
    height = width * stepHeight / kPictureWidth;
  }
  return Placement{.x = (outputWidth - width) / 2,
                   .y = (outputHeight - height) / 2,
                   .width = width,
                   .height = height};
}

int LargestScale(int width, int height, bool aspectCorrected) {
  return std::max(1, std::min(width / kPictureWidth, height / PictureHeight(aspectCorrected)));
}

DotArea ChangedArea(const Picture& before, const Picture& after) {
  if (before.width != after.width || before.height != after.height) {
    return DotArea{.x = 0, .y = 0, .width = after.width, .height = after.height};
  }
  int top = after.height;
  int bottom = -1;
  int left = after.width;
  int right = -1;
  for (int y = 0; y < after.height; ++y) {
    const std::uint32_t* a = &before.pixels[static_cast<std::size_t>(y) * after.width];
    const std::uint32_t* b = &after.pixels[static_cast<std::size_t>(y) * after.width];
    if (std::memcmp(a, b, sizeof(std::uint32_t) * after.width) == 0) {
      continue;
    }
    top = std::min(top, y);
    bottom = y;
    for (int x = 0; x < after.width; ++x) {
      if (a[x] != b[x]) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  if (bottom < 0) {
    return {};
  }
  return DotArea{.x = left, .y = top, .width = right - left + 1, .height = bottom - top + 1};
}

namespace {

// The first output dot, counted from the placement's edge, that shows the
// picture's dot `at` when `size` picture dots span `span` output dots.
int FirstOutputDot(int at, int size, int span) {
  // Rounds up to match the rounding down in DrawScaled: with 720 dots shown in 360, dot 3 gives
  // (1080 + 719) / 720 = 2, and output dot 2 takes picture dot 4, the first one shown at or past
  // 3.
  return (at * span + size - 1) / size;
}

}  // namespace

DotArea DrawScaled(const Picture& picture, const Placement& place, const DotArea& part,
                   const DotOutput& out) {
  if (part.Empty() || place.width <= 0 || place.height <= 0) {
    return {};
  }
  const int x0 = std::max(0, place.x + FirstOutputDot(part.x, picture.width, place.width));
  const int x1 = std::min(
      out.width, place.x + FirstOutputDot(part.x + part.width, picture.width, place.width));
  const int y0 = std::max(0, place.y + FirstOutputDot(part.y, picture.height, place.height));
  const int y1 = std::min(
      out.height, place.y + FirstOutputDot(part.y + part.height, picture.height, place.height));
  // Besides clipping, shrinking can leave nothing to draw: in that same case dots 3 and 4 both
  // start at output dot 2, so dot 3 alone covers no output.
  if (x1 <= x0 || y1 <= y0) {
    return {};
  }
  std::vector<int> column(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    column[x - x0] = (x - place.x) * picture.width / place.width;
  }
  // Matches no picture row, so the first output row is built from the picture and the copy below
  // only reads rows this call has written.
  int lastRow = -1;
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = out.dots + static_cast<std::ptrdiff_t>(y) * out.pitch + x0;
    const int from = (y - place.y) * picture.height / place.height;
    if (from == lastRow) {
      // The same picture row as the output row above: copied whole.
      std::memcpy(row, row - out.pitch, sizeof(std::uint32_t) * (x1 - x0));
      continue;
    }
    const std::uint32_t* source = &picture.pixels[static_cast<std::size_t>(from) * picture.width];
    for (int x = 0; x < x1 - x0; ++x) {
      row[x] = source[column[x]];
    }
    lastRow = from;
  }
  return DotArea{.x = x0, .y = y0, .width = x1 - x0, .height = y1 - y0};
}

}  // namespace quadrell
