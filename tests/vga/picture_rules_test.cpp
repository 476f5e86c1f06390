// The picture's pure rules: its placement in a window and the PNG encoder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

#include "vga/picture_scaling.h"
#include "vga/png_file.h"

namespace quadrell {
namespace {

// At 1920x1080 both sides allow scale 2, so 1440x800 leaves 480 and 280, halved to 240 and 140.
// With the aspect on, a step is 720x540. Odd remainders round down: 1439 - 720 is 719, so x is
// 359.
TEST(PictureScaling, LargestIntegerScaleCentredOnBorders) {
  struct Case {
    int width;
    int height;
    bool aspect;
    Placement expected;
  };
  const Case cases[] = {
      {720, 400, false, {0, 0, 720, 400}},
      {1440, 800, false, {0, 0, 1440, 800}},
      {1920, 1080, false, {240, 140, 1440, 800}},
      {1439, 1200, false, {359, 400, 720, 400}},
      {3840, 2160, false, {120, 80, 3600, 2000}},
      {1920, 1080, true, {240, 0, 1440, 1080}},
      {800, 600, true, {40, 30, 720, 540}},
      // Smaller than the picture (a desktop below 720x400): shrunk whole.
      {640, 480, false, {0, 62, 640, 355}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacePicture(c.width, c.height, c.aspect), c.expected)
        << c.width << "x" << c.height << (c.aspect ? " 4:3" : "");
  }
  // The scale stays at 1 even where the picture does not fit; the shrinking belongs to
  // PlacePicture.
  EXPECT_EQ(LargestScale(1920, 1032, false), 2);
  EXPECT_EQ(LargestScale(3840, 2112, false), 5);
  EXPECT_EQ(LargestScale(3840, 2112, true), 3);
  EXPECT_EQ(LargestScale(640, 432, false), 1);
}

// Read back with zlib, a decoder we did not write.
TEST(PngFile, DecodesToThePicture) {
  // Width and height differ, so a swap of the two would show.
  Picture picture{.width = 300, .height = 250, .pixels = {}};
  for (int i = 0; i < picture.width * picture.height; ++i) {
    // The unsigned product wraps, and the mask keeps the 24 colour bits.
    picture.pixels.push_back(static_cast<std::uint32_t>(i * 2654435761U) & 0xFFFFFF);
  }
  const std::string png = EncodePng(picture);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1A\n"));
  ASSERT_EQ(png.substr(12, 4), "IHDR");
  // The signature takes 8 bytes and IHDR 25, so the next chunk's big-endian length is at 33, its
  // type at 37 and its data at 41. The casts keep bytes above 0x7F from turning negative.
  const std::size_t idatLength =
      static_cast<std::uint8_t>(png[33]) << 24 | static_cast<std::uint8_t>(png[34]) << 16 |
      static_cast<std::uint8_t>(png[35]) << 8 | static_cast<std::uint8_t>(png[36]);
  ASSERT_EQ(png.substr(37, 4), "IDAT");
  const std::string compressed = png.substr(41, idatLength);
  const std::uint32_t storedCrc = static_cast<std::uint8_t>(png[41 + idatLength]) << 24 |
                                  static_cast<std::uint8_t>(png[42 + idatLength]) << 16 |
                                  static_cast<std::uint8_t>(png[43 + idatLength]) << 8 |
                                  static_cast<std::uint8_t>(png[44 + idatLength]);
  // A chunk's CRC covers its type and data but not its length.
  const std::string typed = png.substr(37, 4 + idatLength);
  EXPECT_EQ(storedCrc, crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                             static_cast<uInt>(typed.size())));

  // Each line is a filter byte and three bytes a dot: 901 bytes here.
  std::string raw(static_cast<std::size_t>(picture.height) * (1 + 3 * picture.width), '\0');
  // Goes in as the room available and comes back as the size written.
  uLongf rawLength = raw.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLength,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
            Z_OK);
  ASSERT_EQ(rawLength, raw.size());
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t line = static_cast<std::size_t>(y) * (1 + 3 * picture.width);
    // Filter 0 means the bytes are the colours themselves, so they can be compared directly.
    ASSERT_EQ(raw[line], '\0');
    for (int x = 0; x < picture.width; ++x) {
      const auto byte = [&](int n) { return static_cast<std::uint8_t>(raw[line + 1 + 3 * x + n]); };
      ASSERT_EQ(static_cast<std::uint32_t>(byte(0) << 16 | byte(1) << 8 | byte(2)),
                picture.At(x, y))
          << x << "," << y;
    }
  }
  // The closing chunk has no data, so its type sits just before the 4 bytes of its CRC.
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

}  // namespace
}  // namespace quadrell
