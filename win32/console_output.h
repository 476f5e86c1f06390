// The screen of a console: a frame written into the visible window of the
// screen buffer, from its top-left corner, where only the stretch of each
// row that changed is written, and the cursor by its size and place. While
// the window is too small the frame's notice stands in the console's plain
// grey instead, with the cursor hidden below it. A window that moves or
// changes its size gets everything written again.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "console/device.h"
#include "console/frame.h"

namespace quadrell {

class ConsoleOutput {
 public:
  explicit ConsoleOutput(HANDLE out) : out_(out) {}

  // The size of the visible window; nothing when the console does not say.
  std::optional<ConsoleSize> WindowSize() const;
  // Why the frame could not be shown, in the system's words.
  std::optional<Stop> Show(const Frame& frame);

 private:
  struct Window {
    SHORT left = 0;
    SHORT top = 0;
    int columns = 0;
    int rows = 0;
    friend bool operator==(const Window&, const Window&) = default;
  };
  struct Cursor {
    int row = 0;
    int column = 0;
    CursorShape shape = CursorShape::kHidden;
    friend bool operator==(const Cursor&, const Cursor&) = default;
  };

  bool ShowNotice(const std::vector<std::string>& notice);
  bool ShowCells(const Frame& frame);
  bool PlaceCursor(const Cursor& cursor);

  HANDLE out_;
  Window window_;
  CellGrid shown_{};
  bool cellsShown_ = false;
  std::vector<std::string> noticeShown_;
  std::optional<Cursor> cursorShown_;
};

}  // namespace quadrell
