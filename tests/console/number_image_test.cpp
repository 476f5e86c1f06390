#include <cfloat>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "console/memory_console.h"
#include "console/number_image.h"
#include "console/text_screen.h"
#include "tests/support/maps/screen_map.h"

namespace quadrell {
namespace {

TEST(NumberImageTest, SinglesAndTheirImages) {
  struct Case {
    float value;
    const char* image;
  };
  const Case cases[] = {
      {14.14f, " 14.14"},
      {0.5f, " .5"},
      {0.1f, " .1"},
      {100.0f, " 100"},
      {1000000.0f, " 1000000"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      // Exactly 12345665: the first dropped digit is 5, so it rounds up
      // though the kept digit is even.
      {12345665.0f, " 1.234567E+07"},
      {123.4567f, " 123.4567"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {0.0001f, " .0001"},
      {0.1234567f, " .1234567"},
      {0.0000001f, " .0000001"},
      {0.00000012f, " 1.2E-07"},
      {0.00012345f, " 1.2345E-04"},
      {0.001234567f, " 1.234567E-03"},
      {0.01234567f, " 1.234567E-02"},
      {1E-20f, " 1E-20"},
      {-3.5f, "-3.5"},
      {-0.1f, "-.1"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {999999.94f, " 999999.9"},
      {FLT_MAX, " 3.402823E+38"},
      {-FLT_MAX, "-3.402823E+38"},
      {FLT_TRUE_MIN, " 1.401298E-45"},
      {1e-40f, " 9.999946E-41"},
      // The largest single below 1E-16 is 9.9999995...E-17: the 8th digit
      // is 5 and the carry runs through every digit.
      {std::nextafter(1e-16f, 0.0f), " 1E-16"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberImage(c.value), c.image) << std::hexfloat << c.value;
  }
}

// 12345678 at column 67 fits exactly and ends in column 80; at column 75
// it does not fit and starts the next row. A number followed by "Hz", and a
// number with its line end.
TEST(WriteNumberTest, FitRuleAndLineEnd) {
  MemoryConsole device;
  TextScreen screen{device};
  screen.SetColours(15, 1);
  screen.PlaceCursor(5, 67);
  WriteNumber(screen, 12345678.0f);
  screen.PlaceCursor(8, 75);
  WriteNumber(screen, 12345678.0f);
  screen.WriteText("Hz");
  screen.PlaceCursor(12, 1);
  WriteNumberLine(screen, 169.68f);
  device.SetCursor(screen.row(), screen.column(), CursorShape::kHidden);
  EXPECT_TRUE(
      testing::SameScreen(testing::LoadMap("number_fit.map"), testing::MapOf(device, true)));
}

}  // namespace
}  // namespace quadrell
