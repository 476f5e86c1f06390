/*
 * Checks the painting of a text screen into dots, and the decision whether two frames would paint
 * alike. Frames are built from a cell grid by FrameOf and painted by PaintFrame, then compared
 * either with a second painter from the test support code or with dots and colours worked out by
 * hand. The hand-made cases matter because two painters could agree on the same mistake. Cells in
 * the grid are indexed from 0, while cursor positions and LitDots count rows and columns from 1.
 */
#include "vga/screen_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pictures/picture_compare.h"
#include "tests/support/pictures/test_painter.h"
#include "vga/vga_font.h"

namespace quadrell {
namespace {

using test::DrawExpected;
using test::ExpectedView;
using test::SamePicture;

// Every code in every attribute somewhere on the screen.
CellGrid EveryCodeAndAttribute() {
  CellGrid cells{};
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      // The code repeats every 256 cells. As 37 is odd, such a run also goes through all 256
      // attributes, and n / 256 shifts the pairing by one each time round: code 0 gets attribute 0
      // at n = 0 and 1 at n = 256.
      const int n = row * kScreenColumns + column;
      cells[row][column] = Cell{static_cast<std::uint8_t>(n % 256),
                                static_cast<std::uint8_t>((n / 256 + n * 37) % 256)};
    }
  }
  return cells;
}

// By default the cursor is hidden and both blink phases are the shown ones, so a test names only
// what it is about.
Frame FrameOf(const CellGrid& cells, int row = 1, int column = 1,
              CursorShape shape = CursorShape::kHidden, BlinkPhases blink = {}) {
  return Frame{.cells = cells,
               .cursorRow = row,
               .cursorColumn = column,
               .cursorShape = shape,
               .blink = blink,
               .scrolls = 0,
               .notice = {}};
}

// Counts exact matches among the cell's 9x16 dots, whether they come from the glyph, the cursor or
// a background of the same colour.
int LitDots(const Picture& picture, int row, int column, std::uint32_t colour) {
  int lit = 0;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      lit += picture.At((column - 1) * kCellWidth + x, (row - 1) * kCellHeight + y) == colour;
    }
  }
  return lit;
}

TEST(ScreenPicture, MatchesTheTestPainterForEveryCodeAttributeCursorAndPhase) {
  const CellGrid cells = EveryCodeAndAttribute();
  const CursorShape shapes[] = {CursorShape::kHidden, CursorShape::kUnderline,
                                CursorShape::kHalfBlock};
  for (const CursorShape shape : shapes) {
    for (const bool textShown : {true, false}) {
      for (const bool cursorShown : {true, false}) {
        // Distinct for each of the 12 combinations, so that a failure tells which one differed.
        const std::string name = "every-code-shape" + std::to_string(static_cast<int>(shape)) +
                                 "-text" + std::to_string(textShown) + "-cursor" +
                                 std::to_string(cursorShown);
        const Picture painted = PaintFrame(
            FrameOf(cells, 7, 33, shape, {.textShown = textShown, .cursorShown = cursorShown}));
        // Must repeat the values given to FrameOf above, or the two painters would be asked for
        // different screens.
        const ExpectedView view{.cursorRow = 7,
                                .cursorColumn = 33,
                                .cursorShape = shape,
                                .blinkingTextShown = textShown,
                                .cursorShown = cursorShown};
        EXPECT_TRUE(SamePicture(name, DrawExpected(cells, view), painted));
      }
    }
  }
}

// Facts of the text mode counted by hand, so that the two painters cannot
// share one misreading of it.
TEST(ScreenPicture, NinthColumnJoinsOnlyTheLineDrawingBlock) {
  CellGrid cells{};
  cells[0][0] = Cell{205, 0x1E};  // double horizontal: joins its neighbour
  cells[0][1] = Cell{186, 0x1E};  // double vertical, below 192: does not
  cells[0][2] = Cell{219, 0x1E};  // full block: 9x16 solid
  const Picture picture = PaintFrame(FrameOf(cells));
  const std::uint32_t yellow = 0xFFFF55;
  int joinedLines = 0;
  for (int line = 0; line < kCellHeight; ++line) {
    // A line with all eight dots lit must run on into the ninth column, x = 8, to meet the next
    // cell.
    if (kVgaFont[205][line] == 0xFF) {
      ++joinedLines;
      EXPECT_EQ(picture.At(8, line), yellow) << "line " << line;
    }
    // The second cell starts at x = 9, so its ninth column is x = 17, which stays background blue
    // on every line.
    EXPECT_EQ(picture.At(9 + 8, line), 0x0000AA) << "line " << line;
  }
  // Without this count the loop would pass without checking a single join if the glyph had no full
  // line.
  EXPECT_EQ(joinedLines, 2);
  EXPECT_EQ(LitDots(picture, 1, 3, yellow), 9 * 16);
}

TEST(ScreenPicture, CursorCoversTheBottomLinesAndBlinkHidesOnlyBlinkingText) {
  CellGrid cells{};
  // The top bit of the attribute means blinking here, not a bright background, so 0x8E and 0x0E
  // have the same colours.
  cells[0][0] = Cell{'A', 0x8E};  // yellow on black, blinking
  cells[0][1] = Cell{'A', 0x0E};
  const Picture hidden =
      PaintFrame(FrameOf(cells, 1, 1, CursorShape::kHidden, {.textShown = false}));
  EXPECT_EQ(LitDots(hidden, 1, 1, 0xFFFF55), 0);
  // The same letter without the blink bit must still be there in the hidden phase.
  EXPECT_GT(LitDots(hidden, 1, 2, 0xFFFF55), 0);

  // The underline is the cell's bottom scan line alone, the half block its
  // lower eight, in the cell's foreground, whatever glyph stands there.
  const CellGrid blank{};
  // The last cell covers x 711 to 719 and y 384 to 399, so a cursor drawn one cell or line off
  // would miss the dots checked below.
  const Picture underline = PaintFrame(FrameOf(blank, 25, 80, CursorShape::kUnderline));
  const Picture halfBlock = PaintFrame(FrameOf(blank, 25, 80, CursorShape::kHalfBlock));
  EXPECT_EQ(LitDots(underline, 25, 80, 0xAAAAAA), 1 * 9);
  EXPECT_EQ(underline.At(711, 399), 0xAAAAAA);
  EXPECT_EQ(underline.At(719, 398), 0x000000);
  EXPECT_EQ(LitDots(halfBlock, 25, 80, 0xAAAAAA), 8 * 9);
  EXPECT_EQ(halfBlock.At(719, 399), 0xAAAAAA);
  EXPECT_EQ(halfBlock.At(719, 399 - 8), 0x000000);
  CellGrid letter{};
  letter[9][9] = Cell{'_', 0x1E};  // the underscore's own line is not the cursor's
  const Picture overLetter = PaintFrame(FrameOf(letter, 10, 10, CursorShape::kUnderline));
  for (int x = 0; x < kCellWidth; ++x) {
    EXPECT_EQ(overLetter.At(9 * kCellWidth + x, 10 * kCellHeight - 1), 0xFFFF55) << x;
  }
  EXPECT_TRUE(SamePicture("underline-over-letter",
                          DrawExpected(letter, {.cursorRow = 10,
                                                .cursorColumn = 10,
                                                .cursorShape = CursorShape::kUnderline,
                                                .blinkingTextShown = true,
                                                .cursorShown = true}),
                          overLetter));
}

// Whether two frames paint alike decides whether the window draws again:
// each case is checked against the pictures themselves, so that a change
// that shows is never skipped and one that does not never drawn.
TEST(ScreenPicture, FramesPaintAlikeExactlyWhenTheirPicturesAreTheSame) {
  CellGrid steady{};
  steady[4][4] = Cell{'A', 0x1E};
  CellGrid blinking = steady;
  // 0x9E is 0x1E with the blink bit, so this cell differs from a steady one only in the hidden
  // phase.
  blinking[4][5] = Cell{'B', 0x9E};
  const BlinkPhases textHidden{.textShown = false};
  const BlinkPhases cursorHidden{.cursorShown = false};
  constexpr CursorShape kLine = CursorShape::kUnderline;
  constexpr CursorShape kNone = CursorShape::kHidden;
  struct Case {
    const char* name;
    Frame a;
    Frame b;
    bool alike;
  };
  Frame scrolled = FrameOf(steady);
  // The cells are the same as in the unscrolled frame; the count alone must not cause a new
  // drawing.
  scrolled.scrolls = 3;
  // The pairs hold in both directions: a moved cursor counts when it is visible, but not when its
  // shape is hidden or both frames are in the hidden phase.
  const Case cases[] = {
      {"the same", FrameOf(steady), FrameOf(steady), true},
      {"a scroll already in the cells", FrameOf(steady), scrolled, true},
      {"a cell changed", FrameOf(steady), FrameOf(blinking), false},
      {"text phase, nothing blinks", FrameOf(steady), FrameOf(steady, 1, 1, kNone, textHidden),
       true},
      {"text phase, a cell blinks", FrameOf(blinking), FrameOf(blinking, 1, 1, kNone, textHidden),
       false},
      {"hidden cursor moved", FrameOf(steady, 1, 1), FrameOf(steady, 9, 9), true},
      {"shown cursor moved", FrameOf(steady, 1, 1, kLine), FrameOf(steady, 9, 9, kLine), false},
      {"cursor shape changed", FrameOf(steady, 1, 1, kLine),
       FrameOf(steady, 1, 1, CursorShape::kHalfBlock), false},
      {"cursor phase, cursor shown", FrameOf(steady, 1, 1, kLine),
       FrameOf(steady, 1, 1, kLine, cursorHidden), false},
      {"cursor phase, cursor hidden", FrameOf(steady), FrameOf(steady, 1, 1, kNone, cursorHidden),
       true},
      {"moved in the hidden half of its blink", FrameOf(steady, 1, 1, kLine, cursorHidden),
       FrameOf(steady, 9, 9, kLine, cursorHidden), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaintsAlike(c.a, c.b), c.alike) << c.name;
    // Holds the table itself to account: the expected answer must also be true of the painted
    // dots, not just of PaintsAlike.
    EXPECT_EQ(PaintFrame(c.a) == PaintFrame(c.b), c.alike) << c.name;
  }
}

}  // namespace
}  // namespace quadrell
