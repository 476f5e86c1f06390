#include "vga/picture_scaling.h"

#include <algorithm>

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
  const int scale = std::min(outputWidth / kPictureWidth, outputHeight / stepHeight);
  int width = kPictureWidth * scale;
  int height = stepHeight * scale;
  if (scale == 0) {
    // Smaller than the picture: fit it whole, keeping its proportions.
    width = std::min(outputWidth, outputHeight * kPictureWidth / stepHeight);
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

}  // namespace quadrell
