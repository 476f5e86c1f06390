// What the renderer and its painter share: the frame the program wants
// shown, and what is known of the terminal besides its cells.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console_device.h"
#include "console/frame.h"

namespace quadrell {

struct Position {
  int row = 1;
  int column = 1;
  friend bool operator==(const Position&, const Position&) = default;
};

// Each field is empty while unknown (at the start, after Invalidate, or
// after a sequence that moves the cursor differently on different
// terminals).
struct TerminalState {
  std::optional<Position> cursor;
  std::optional<std::uint8_t> attribute;  // the colours in force
  std::optional<bool> cursorVisible;
  std::optional<CursorShape> cursorShape;  // the shape last set
};

}  // namespace quadrell
