// What the console hands its device to show: the cells, the cursor, the
// blink phases, and in place of all of them the size notice while the
// device is too small for the screen.
#pragma once

#include <string>
#include <vector>

#include "console/cells.h"

namespace quadrell {

// Which half of each blink period is showing: blinking text (attribute bit
// 7) shows its characters, the cursor shows its scan lines. Only a device
// that does not blink by itself looks at them.
struct BlinkPhases {
  bool textShown = true;
  bool cursorShown = true;
  friend bool operator==(const BlinkPhases&, const BlinkPhases&) = default;
};

struct Frame {
  CellGrid cells{};
  int cursorRow = 1;
  int cursorColumn = 1;
  CursorShape cursorShape = CursorShape::kHidden;
  BlinkPhases blink;
  // How often rows 1-24 scrolled up since the last frame (the cells
  // already include it), for a device that can send a scroll.
  int scrolls = 0;
  // When not empty, the device is too small: these rows stand from its
  // top-left corner in its plain colours, and the cells wait unseen.
  std::vector<std::string> notice;
};

}  // namespace quadrell
