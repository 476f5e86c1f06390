/*
 * Checks that redrawing only the changed part of a scaled picture ends in the same dots as drawing
 * it whole. Two painted screens that differ in two cells go through ChangedArea, PlacePicture and
 * DrawScaled into plain arrays. The old picture must be drawn before the changed area, as the
 * partial draw relies on the dots already there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vga/picture_scaling.h"
#include "vga/screen_picture.h"

namespace quadrell {
namespace {

// Row and column count from 1. The Z in the last cell is the same in each screen, so it must not
// widen the changed area.
Picture Screen(std::uint8_t code, int row, int column) {
  Frame frame;
  frame.cells[row - 1][column - 1] = Cell{code, 0x1E};
  frame.cells[24][79] = Cell{'Z', 0x4F};
  return PaintFrame(frame);
}

// Filled with a colour the screens do not use, so untouched dots can be told from drawn ones.
struct Output {
  int width;
  int height;
  std::vector<std::uint32_t> dots;
  explicit Output(int w, int h)
      : width(w), height(h), dots(static_cast<std::size_t>(w) * h, 0x123456) {}
  DotOutput View() {
    return {.dots = dots.data(), .width = width, .height = height, .pitch = width};
  }
};

// Each output dot is the picture's dot under it, at an integer scale and at
// the 4:3 stretch; drawing only the changed area over the old picture
// gives what drawing the new one whole gives, and leaves the margin alone.
TEST(PictureDrawing, ChangedAreaDrawnOverTheOldEqualsTheNewDrawnWhole) {
  const Picture before = Screen('A', 3, 7);
  const Picture after = Screen('B', 10, 40);
  const DotArea changed = ChangedArea(before, after);
  // Spans both cells, since the old A must be erased: columns 7 to 40 are 34 cells, rows 3 to 10
  // are 8.
  EXPECT_EQ(changed, (DotArea{.x = 6 * 9, .y = 2 * 16, .width = 34 * 9, .height = 8 * 16}));
  EXPECT_TRUE(ChangedArea(after, after).Empty());
  const DotArea all{.x = 0, .y = 0, .width = kPictureWidth, .height = kPictureHeight};
  for (const bool aspect : {false, true}) {
    const int width = 1600;
    // Both sizes leave a margin on every side: 1440x800 in 1600x1000, and 1440x1080 in 1600x1100.
    const int height = aspect ? 1100 : 1000;
    const Placement place = PlacePicture(width, height, aspect);
    Output partial(width, height);
    DrawScaled(before, place, all, partial.View());
    const DotArea drawn = DrawScaled(after, place, changed, partial.View());
    Output whole(width, height);
    DrawScaled(after, place, all, whole.View());
    EXPECT_EQ(partial.dots, whole.dots) << "aspect " << aspect;
    EXPECT_EQ(whole.dots[0], 0x123456u) << "the margin is not drawn";
    const int scale = place.width / kPictureWidth;
    EXPECT_EQ(drawn.x, place.x + changed.x * scale);
    EXPECT_EQ(drawn.width, changed.width * scale);
    for (int y = 0; y < place.height; y += 13) {
      for (int x = 0; x < place.width; x += 7) {
        // Across, the scale is whole; down, the 4:3 stretch is not, so rows are rounded down: y 13
        // of 1080 shows row 4.
        const int from = (y * kPictureHeight / place.height) * kPictureWidth + x / scale;
        ASSERT_EQ(whole.dots[(place.y + y) * width + place.x + x], after.pixels[from])
            << x << "," << y << " aspect " << aspect;
      }
    }
  }
}

}  // namespace
}  // namespace quadrell
