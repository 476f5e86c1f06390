/*
 * Fills grids of cells by hand and checks what a selection over them gives: its text, the cell
 * under a point of the output, and its inverted look. Spots count rows and columns from 1, the
 * grid's indices from 0. Both ends of a selection belong to it.
 */
#include "sdl/cell_selection.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quadrell {
namespace {

// Works on its own copy of the grid, so one call's result can be passed to the next to fill
// several rows.
CellGrid Text(int row, int column, std::string_view text, CellGrid cells = {}) {
  for (const char c : text) {
    cells[row - 1][column++ - 1] = Cell{static_cast<std::uint8_t>(c), 0x1F};
  }
  return cells;
}

TEST(CellSelection, TextInReadingOrderWithTrailingBlanksTrimmed) {
  CellGrid cells = Text(3, 5, "PEAK  = 169.68 ");
  cells = Text(4, 1, "  next", cells);
  cells[5][0] = Cell{205, 0x1E};  // double horizontal, in UTF-8
  struct Case {
    CellSelection selection;
    std::string_view expected;
  };
  // The text starts at column 5, which puts the 1 of 169.68 at column 13 and its final 68 at 17
  // and 18.
  const Case cases[] = {
      {{{3, 5}, {3, 8}}, "PEAK"},
      // Dragged backwards: the same cells.
      {{{3, 8}, {3, 5}}, "PEAK"},
      {{{3, 13}, {3, 80}}, "169.68"},
      {{{3, 1}, {3, 4}}, ""},
      // Across rows: each row to its last glyph, then a line feed.
      {{{3, 13}, {4, 4}}, "169.68\n  ne"},
      {{{3, 17}, {6, 1}}, "68\n  next\n\n\xE2\x95\x90"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectedText(cells, c.selection), c.expected)
        << c.selection.anchor.row << "," << c.selection.anchor.column << " to "
        << c.selection.end.row << "," << c.selection.end.column;
  }
}

TEST(CellSelection, PointsOfAScaledCentredPictureAsCells) {
  // Scale 2 in a 1600x1000 output: the picture at (80, 100), 1440x800.
  const Placement place{.x = 80, .y = 100, .width = 1440, .height = 800};
  // A cell is 1440 / 80 = 18 wide and 800 / 25 = 32 high here.
  EXPECT_EQ(CellAt(80, 100, place), (CellSpot{1, 1}));
  EXPECT_EQ(CellAt(80 + 17, 100 + 31, place), (CellSpot{1, 1}));
  EXPECT_EQ(CellAt(80 + 18, 100 + 32, place), (CellSpot{2, 2}));
  EXPECT_EQ(CellAt(1519, 899, place), (CellSpot{25, 80}));
  // The margins give the nearest cell.
  EXPECT_EQ(CellAt(0, 0, place), (CellSpot{1, 1}));
  EXPECT_EQ(CellAt(1599, 999, place), (CellSpot{25, 80}));
}

TEST(CellSelection, ShownAsTheSelectedCellsInverted) {
  const CellGrid cells = Text(1, 1, "AB");
  Frame frame;
  frame.cells = cells;
  Picture picture = PaintFrame(frame);
  const Picture before = picture;
  const CellSelection selection{{1, 80}, {2, 1}};
  InvertCells(picture, selection);
  for (int y = 0; y < kPictureHeight; y += 7) {
    for (int x = 0; x < kPictureWidth; x += 5) {
      // The last cell of row 1 starts at x = 711; the first of row 2 ends at x = 8.
      const bool inside = (y < 16 && x >= 79 * 9) || (y >= 16 && y < 32 && x < 9);
      EXPECT_EQ(picture.At(x, y), inside ? before.At(x, y) ^ 0xFFFFFF : before.At(x, y))
          << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace quadrell
