/*
 * Turns mouse points into cells, and a span of cells into text or inverted pixels. A selection
 * keeps its two ends as the drag made them; First and Last put them in reading order at each call,
 * so a drag upwards needs no case of its own. Rows and columns count from 1, hence the - 1
 * wherever an array is indexed.
 */
#include "sdl/cell_selection.h"

#include <algorithm>

#include "console/cp437.h"

namespace quadrell {
namespace {

bool Before(CellSpot a, CellSpot b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// Code 0 shows as a blank, as the space does.
bool Blank(Cell cell) {
  return cell.code == ' ' || cell.code == 0;
}

int Clamp(int value, int last) {
  return std::clamp(value, 1, last);
}

}  // namespace

CellSpot CellSelection::First() const {
  return Before(end, anchor) ? end : anchor;
}

CellSpot CellSelection::Last() const {
  return Before(end, anchor) ? anchor : end;
}

bool CellSelection::Holds(int row, int column) const {
  const CellSpot spot{row, column};
  return !Before(spot, First()) && !Before(Last(), spot);
}

CellSpot CellAt(int x, int y, const Placement& place) {
  if (place.width <= 0 || place.height <= 0) {
    return {};
  }
  // Floor division: a point left of or above the picture is outside it.
  const auto cell = [](int offset, int size, int count) {
    // With 25 rows in a height of 400, offset 399 gives 399 * 25 / 400 + 1 = 25; offset 400 gives
    // 26, which Clamp brings back to 25.
    return offset < 0 ? 0 : offset * count / size + 1;
  };
  return CellSpot{Clamp(cell(y - place.y, place.height, kScreenRows), kScreenRows),
                  Clamp(cell(x - place.x, place.width, kScreenColumns), kScreenColumns)};
}

std::string SelectedText(const CellGrid& cells, const CellSelection& selection) {
  const CellSpot first = selection.First();
  const CellSpot last = selection.Last();
  std::string text;
  for (int row = first.row; row <= last.row; ++row) {
    const int from = row == first.row ? first.column : 1;
    int to = row == last.row ? last.column : kScreenColumns;
    const CellRow& rowCells = cells[row - 1];
    // On a blank row `to` ends at from - 1, so the row adds no characters but still gets its line
    // feed.
    while (to >= from && Blank(rowCells[to - 1])) {
      --to;
    }
    if (row != first.row) {
      text += '\n';
    }
    for (int column = from; column <= to; ++column) {
      text += Cp437ToUtf8(rowCells[column - 1].code);
    }
  }
  return text;
}

void InvertCells(Picture& picture, const CellSelection& selection) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!selection.Holds(row, column)) {
        continue;
      }
      for (int line = 0; line < kCellHeight; ++line) {
        std::uint32_t* out = &picture.pixels[((row - 1) * kCellHeight + line) * picture.width +
                                             (column - 1) * kCellWidth];
        for (int dot = 0; dot < kCellWidth; ++dot) {
          // Flips the low 24 bits and leaves the top byte alone; a second pass would restore the
          // pixel.
          out[dot] ^= 0xFFFFFF;
        }
      }
    }
  }
}

}  // namespace quadrell
