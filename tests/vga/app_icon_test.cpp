#include "vga/app_icon.h"

#include <gtest/gtest.h>

#include <set>

namespace quadrell {
namespace {

// Each size is drawn with whole dots of the palette (a scaled-down picture
// would blend them), and shows the box, its frame, its shadow and its
// content at that size.
TEST(AppIcon, EverySizeDrawnInWholeDotsOfTheBoxsColours) {
  const std::set<std::uint32_t> colours = {0x00AAAA, 0x0000AA, 0xFFFF55, 0xFFFFFF, 0x000000};
  for (const int size : kIconSizes) {
    const Picture icon = DrawIcon(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    std::set<std::uint32_t> used(icon.pixels.begin(), icon.pixels.end());
    EXPECT_EQ(used, colours) << size;
    const int margin = std::max(1, size / 16);
    EXPECT_EQ(icon.At(0, 0), 0x00AAAA) << size;
    EXPECT_EQ(icon.At(margin, size / 2), 0xFFFF55) << size;
    EXPECT_EQ(icon.At(margin + 1, margin - 1), 0x00AAAA) << size;
    // The shadow along the bottom right.
    EXPECT_EQ(icon.At(size - margin - 1, size - margin - 1), 0x000000) << size;
  }
}

}  // namespace
}  // namespace quadrell
