/*
 * Stateless conversions for the console's calls. ConsoleOutput takes each cell through Shown
 * before ToCharInfo, which passes the attribute on as it is and would send a blink bit along.
 */
#include "win32/console_cells.h"

#include "console/cp437.h"

namespace quadrell {

Cell Shown(Cell cell, bool textShown) {
  std::uint8_t attribute = cell.attribute & ~kBlinkBit;
  // Blinks asks the cell as it came, since `attribute` has already lost the bit. In the dark phase
  // 0x9E becomes 0x1E, then background 1 replaces foreground 14 and gives 0x11.
  if (!textShown && Blinks(cell)) {
    const std::uint8_t background = (attribute >> 4) & 0x07;
    attribute = static_cast<std::uint8_t>((attribute & 0xF0) | background);
  }
  return Cell{cell.code, attribute};
}

CHAR_INFO ToCharInfo(Cell cell) {
  CHAR_INFO info{};
  // Every glyph of code page 437 lies in the 16-bit range.
  info.Char.UnicodeChar = static_cast<WCHAR>(Cp437ToUnicode(cell.code));
  info.Attributes = cell.attribute;
  return info;
}

CONSOLE_CURSOR_INFO CursorInfo(CursorShape shape) {
  CONSOLE_CURSOR_INFO info{};
  info.dwSize = shape == CursorShape::kHalfBlock ? kHalfBlockCursorSize : kUnderlineCursorSize;
  info.bVisible = shape == CursorShape::kHidden ? FALSE : TRUE;
  return info;
}

const std::array<COLORREF, 16>& StandardColourTable() {
  static constexpr std::array<COLORREF, 16> kTable = {
      RGB(0x00, 0x00, 0x00), RGB(0x00, 0x00, 0xAA), RGB(0x00, 0xAA, 0x00), RGB(0x00, 0xAA, 0xAA),
      RGB(0xAA, 0x00, 0x00), RGB(0xAA, 0x00, 0xAA), RGB(0xAA, 0x55, 0x00), RGB(0xAA, 0xAA, 0xAA),
      RGB(0x55, 0x55, 0x55), RGB(0x55, 0x55, 0xFF), RGB(0x55, 0xFF, 0x55), RGB(0x55, 0xFF, 0xFF),
      RGB(0xFF, 0x55, 0x55), RGB(0xFF, 0x55, 0xFF), RGB(0xFF, 0xFF, 0x55), RGB(0xFF, 0xFF, 0xFF),
  };
  return kTable;
}

}  // namespace quadrell
