// An independent picture of the text screen, for checking the window's
// frames: each dot worked out on its own from the cells, the font and the
// palette as the VGA text mode defines them, without the window's painter.
#pragma once

#include "console/console_device.h"
#include "vga/screen_picture.h"

namespace quadrell::test {

struct ExpectedView {
  int cursorRow = 1;
  int cursorColumn = 1;
  CursorShape cursorShape = CursorShape::kHidden;
  bool blinkingTextShown = true;
  bool cursorShown = true;
};

Picture DrawExpected(const CellGrid& cells, const ExpectedView& view);

}  // namespace quadrell::test
