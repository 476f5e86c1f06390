/*
 * Drives a TextScreen over an in-memory console and checks which cells change and where the cursor
 * ends up. The fixture gives each test a fresh pair: text goes in through the screen and is read
 * back from the device, while the cursor is read from the screen itself. The scrolling tests rely
 * on rows 1 to 24 moving together while row 25 stays put.
 */
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include "console/fatal_stop.h"
#include "console/memory_console.h"
#include "tests/support/maps/screen_map.h"

namespace quadrell {
namespace {

using testing::LoadMap;
using testing::MapOf;
using testing::SameScreen;

class TextScreenTest : public ::testing::Test {
 protected:
  MemoryConsole device;
  // Must stay declared after device: members are initialised in declaration order, and this one is
  // built from it.
  TextScreen screen{device};

  std::pair<int, int> Cursor() const { return {screen.row(), screen.column()}; }
};

TEST_F(TextScreenTest, FooterOnRow25ScrollsEverythingDrawnBeforeIt) {
  screen.SetColours(0, 3);
  screen.ClearScreen();
  screen.SetColours(15, 1);
  screen.PlaceCursor(2, 1);
  screen.WriteLine("HEADER");
  screen.SetColours(0, 7);
  screen.WriteLine("MIDDLE");
  screen.SetColours(15, 1);
  screen.PlaceCursor(25, 1);
  screen.WriteLine(std::string(80, 'F'));
  device.SetCursor(screen.row(), screen.column(), CursorShape::kHidden);
  EXPECT_TRUE(SameScreen(LoadMap("footer_scroll.map"), MapOf(device, true)));
}

TEST_F(TextScreenTest, ClearScreenFillsAllRowsInTheCurrentColours) {
  screen.SetColours(0, 3);
  // Starting in the last cell shows that the clear itself brings the cursor back to row 1, column
  // 1.
  screen.PlaceCursor(25, 80);
  screen.ClearScreen();
  for (const auto& row : device.cells()) {
    for (const Cell& cell : row) {
      ASSERT_EQ(cell, (Cell{' ', 0x30}));
    }
  }
  EXPECT_EQ(Cursor(), std::pair(1, 1));
}

TEST_F(TextScreenTest, AttributeKeepsBlinkBackgroundModulo8AndForegroundModulo16) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  // Foreground 31 is 16 + 15, giving blink (0x80) and colour 15; background 15 modulo 8 is 7
  // (0x70), so together they make 0xFF.
  for (const Case& c :
       {Case{1, 3, 0x31}, Case{0, 3, 0x30}, Case{15, 1, 0x1F}, Case{14, 9, 0x1E}, Case{0, 7, 0x70},
        Case{0, 0, 0x00}, Case{31, 15, 0xFF}, Case{16, 0, 0x80}}) {
    EXPECT_EQ(DeriveAttribute(c.foreground, c.background), c.attribute)
        << c.foreground << " on " << c.background;
  }
  // Omitting the background keeps the earlier 7, hence 0x7F.
  screen.SetColours(0, 7);
  screen.SetColours(15);
  EXPECT_EQ(screen.attribute(), 0x7F);
}

TEST_F(TextScreenTest, EightyCharactersLeaveAPendingWrapUntilTheNextCharacter) {
  screen.PlaceCursor(10, 1);
  screen.WriteText(std::string(80, 'a'));
  // Column 81 marks a full row whose wrap is still owed; the next character carries it out.
  EXPECT_EQ(Cursor(), std::pair(10, 81));
  screen.WriteText("b");
  EXPECT_EQ(device.At(11, 1).code, 'b');
  EXPECT_EQ(Cursor(), std::pair(11, 2));
}

TEST_F(TextScreenTest, LineEndScrollsOnlyFromRows24And25) {
  struct Case {
    int row;
    bool scrolls;
    std::pair<int, int> after;
  };
  for (const Case& c :
       {Case{23, false, {24, 1}}, Case{24, true, {24, 1}}, Case{25, true, {24, 1}}}) {
    // Each case needs its own console, because a scroll in one would push "top" off row 1 for the
    // next.
    MemoryConsole fresh;
    TextScreen s(fresh);
    s.PlaceCursor(1, 1);
    s.WriteText("top");
    s.PlaceCursor(c.row, 5);
    s.WriteLine("");
    EXPECT_EQ(fresh.At(1, 1).code == 't', !c.scrolls) << "row " << c.row;
    EXPECT_EQ((std::pair{s.row(), s.column()}), c.after) << "row " << c.row;
  }
}

TEST_F(TextScreenTest, RowTwentyFiveNeverScrolls) {
  screen.PlaceCursor(25, 1);
  screen.WriteText("keep");
  screen.PlaceCursor(24, 1);
  screen.WriteLine("x");
  EXPECT_EQ(device.At(25, 1).code, 'k');
  EXPECT_EQ(device.At(23, 1).code, 'x');
}

TEST_F(TextScreenTest, WriteItemEndsTheLineFirstWhenTheTextDoesNotFit) {
  const std::string thirty(30, 'x');
  // Columns 60 to 80 leave 21 cells, too few for 30 characters, so the whole item moves down and
  // column 60 stays blank.
  screen.PlaceCursor(10, 60);
  screen.WriteItem(thirty);
  EXPECT_EQ(device.At(11, 1).code, 'x');
  EXPECT_EQ(device.At(10, 60).code, ' ');
  EXPECT_EQ(Cursor(), std::pair(11, 31));

  screen.PlaceCursor(5, 1);
  screen.WriteItem(std::string(100, 'y'));  // longer than a row: written across rows
  EXPECT_EQ(device.At(5, 1).code, 'y');
  // 80 characters fill row 5 and the other 20 end in column 20 of row 6.
  EXPECT_EQ(Cursor(), std::pair(6, 21));

  screen.PlaceCursor(8, 51);
  screen.WriteItem(thirty);  // exactly fits
  EXPECT_EQ(Cursor(), std::pair(8, 81));
}

TEST_F(TextScreenTest, RepeatCharMakesCopiesOfTheLowEightBits) {
  EXPECT_EQ(RepeatChar(1, 186), std::string(1, static_cast<char>(186)));
  EXPECT_EQ(RepeatChar(0, 205), "");
  EXPECT_EQ(RepeatChar(3, 0x100 + 'a'), "aaa");
}

TEST_F(TextScreenTest, ArgumentsOutOfRangeAreAnIllegalFunctionCall) {
  const auto expectIllegal = [](auto call) {
    try {
      call();
      ADD_FAILURE() << "no fatal stop";
    } catch (const FatalStop& stop) {
      EXPECT_EQ(stop.message(), "Illegal function call");
    }
  };
  // Column 81 is refused here although the screen reports it after a full row, so a reported
  // position cannot always be passed back.
  expectIllegal([&] { screen.PlaceCursor(25, 81); });
  expectIllegal([&] { screen.PlaceCursor(0, 1); });
  expectIllegal([&] { screen.SetColours(32, 0); });
  expectIllegal([&] { screen.SetColours(0, 16); });
  expectIllegal([&] { RepeatChar(-1, 205); });
  screen.PlaceCursor(25, 80);  // the last cell is allowed
  EXPECT_EQ(Cursor(), std::pair(25, 80));
}

}  // namespace
}  // namespace quadrell
