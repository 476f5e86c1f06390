/*
 * Tests two pictures for equality and does the costly part only when they differ: it draws a
 * picture of the differing dots, writes three PNG files and puts count, sizes and file stem into
 * the failure.
 */
#include "tests/support/pictures/picture_compare.h"

#include <filesystem>

#include "vga/png_file.h"

namespace quadrell::test {
namespace {

// Walks the expected picture's area only, so a dot that lies outside a smaller actual picture
// counts as different, while dots beyond the expected size are not counted.
Picture Difference(const Picture& expected, const Picture& actual, int& differing) {
  Picture difference{.width = expected.width, .height = expected.height, .pixels = {}};
  differing = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const bool same =
          x < actual.width && y < actual.height && expected.At(x, y) == actual.At(x, y);
      difference.pixels.push_back(same ? 0x000000 : 0xFFFFFF);
      differing += same ? 0 : 1;
    }
  }
  return difference;
}

}  // namespace

// Succeeds as well when the folder exists already, so each failing comparison can call it.
std::string PictureFolder() {
  const std::string folder = QUADRELL_PICTURE_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

::testing::AssertionResult SamePicture(const std::string& name, const Picture& expected,
                                       const Picture& actual) {
  if (expected == actual) {
    return ::testing::AssertionSuccess();
  }
  int differing = 0;
  const Picture difference = Difference(expected, actual, differing);
  const std::string stem = PictureFolder() + "/" + name;
  WritePng(stem + "-expected.png", expected);
  WritePng(stem + "-actual.png", actual);
  WritePng(stem + "-difference.png", difference);
  return ::testing::AssertionFailure()
         << name << ": " << actual.width << "x" << actual.height << " picture, " << differing
         << " dots differ from the expected " << expected.width << "x" << expected.height
         << "; see " << stem << "-{expected,actual,difference}.png";
}

}  // namespace quadrell::test
