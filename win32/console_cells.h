// Our cells as the Windows console stores them. Its attribute keeps blue,
// green, red and intensity in the same bits as ours; bit 7 means a bright
// background there, so blinking is shown by the device itself: the blink
// bit is never sent, and a blinking cell in its dark phase shows its
// foreground in its background's colour.
#pragma once

#include <windows.h>

#include <array>

#include "console/console_device.h"

namespace quadrell {

inline constexpr std::uint8_t kBlinkBit = 0x80;

inline bool Blinks(Cell cell) {
  return (cell.attribute & kBlinkBit) != 0;
}

// The cell as it is shown in the given blink phase.
Cell Shown(Cell cell, bool blinkDark);

// The console's cell: the glyph as UTF-16 and the attribute.
CHAR_INFO ToCharInfo(Cell cell);

// The standard text palette as the console's colour table, indexed by
// colour number.
const std::array<COLORREF, 16>& StandardColourTable();

}  // namespace quadrell
