// Where the 720x400 picture stands in what shows it: the largest integer
// scale that fits, centred on black borders, so that every dot stays sharp.
#pragma once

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

}  // namespace quadrell
