// Where the 720x400 picture stands in what shows it: the largest integer
// scale that fits, centred on black borders, so that every dot stays sharp.
#pragma once

#include <cstdint>

#include "vga/screen_picture.h"

namespace quadrell {

struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The height of the picture at scale 1: 400, or 540 stretched to 4:3.
int PictureHeight(bool aspectCorrected);

// With `aspectCorrected`, the picture is stretched to 4:3, as the VGA
// monitor showed it: each scale step is 720x540 instead of 720x400. An
// output smaller than one step gets the picture shrunk to fit instead.
Placement PlacePicture(int outputWidth, int outputHeight, bool aspectCorrected);

// The largest integer scale of the picture that fits an area, at least 1.
int LargestScale(int width, int height, bool aspectCorrected);

// A rectangle of dots, from (x, y), `width` by `height`.
struct DotArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const DotArea&, const DotArea&) = default;
};

// Where two pictures of one size differ: the smallest area that holds every
// differing dot, empty when they are the same.
DotArea ChangedArea(const Picture& before, const Picture& after);

// Dots of 32 bits, row by row, `pitch` dots from one row to the next.
struct DotOutput {
  std::uint32_t* dots = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// Draws `part` of `picture` into `out` where `place` puts the picture, each
// output dot taking the picture's dot under it (nearest, so an integer
// scale repeats whole dots). Returns the area of `out` drawn.
DotArea DrawScaled(const Picture& picture, const Placement& place, const DotArea& part,
                   const DotOutput& out);

}  // namespace quadrell
