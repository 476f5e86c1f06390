// Cells selected with the mouse, for the clipboard: from the cell where the
// drag began to the one under the pointer, in reading order, as a terminal
// selects. Pure: no window and no clipboard here.
#pragma once

#include <string>

#include "console/cells.h"
#include "vga/picture_scaling.h"
#include "vga/screen_picture.h"

namespace quadrell {

// A cell, rows and columns counted from 1.
struct CellSpot {
  int row = 1;
  int column = 1;
  friend bool operator==(const CellSpot&, const CellSpot&) = default;
};

struct CellSelection {
  CellSpot anchor;
  CellSpot end;
  // The first and last cell in reading order.
  CellSpot First() const;
  CellSpot Last() const;
  bool Holds(int row, int column) const;
};

// The cell under the point (x, y) of an output where the picture stands at
// `place`; a point in the margin gives the nearest cell.
CellSpot CellAt(int x, int y, const Placement& place);

// The selected cells as UTF-8 text: one line per row, each without its
// trailing blanks, joined by line feeds.
std::string SelectedText(const CellGrid& cells, const CellSelection& selection);

// The selected cells of a 720x400 picture in inverse colours, as the
// selection is shown.
void InvertCells(Picture& picture, const CellSelection& selection);

}  // namespace quadrell
