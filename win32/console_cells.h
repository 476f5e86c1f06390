// Our cells and cursor shapes as the Windows console stores them. Its
// attribute keeps blue, green, red and intensity in the same bits as ours;
// bit 7 means a bright background there, so blinking is shown by the device
// itself: the blink bit is never sent, and a blinking cell in its dark phase
// shows its foreground in its background's colour.
#pragma once

#include <windows.h>

#include <array>

#include "console/cells.h"

namespace quadrell {

inline constexpr std::uint8_t kBlinkBit = 0x80;
// Cursor sizes in percent of the cell: the bottom scan lines, and the lower
// half.
inline constexpr DWORD kUnderlineCursorSize = 12;
inline constexpr DWORD kHalfBlockCursorSize = 50;

inline bool Blinks(Cell cell) {
  return (cell.attribute & kBlinkBit) != 0;
}

// The cell as it is shown while blinking text shows (`textShown`) or not.
Cell Shown(Cell cell, bool textShown);

// The console's cell: the glyph as UTF-16 and the attribute.
CHAR_INFO ToCharInfo(Cell cell);

// The console's cursor of a shape; a hidden one keeps a size the console
// accepts.
CONSOLE_CURSOR_INFO CursorInfo(CursorShape shape);

// The standard text palette as the console's colour table, indexed by
// colour number.
const std::array<COLORREF, 16>& StandardColourTable();

}  // namespace quadrell
