/*
 * Turns text into cell writes on a ConsoleDevice, advancing a cursor kept here. WriteLine and
 * WriteItem go through WriteText to PutChar; wrapping and explicit line ends both meet in LineEnd,
 * which moves down or scrolls. Colours or positions out of range throw FatalStop before any state
 * changes.
 */
#include "console/text_screen.h"

#include <string>

#include "console/fatal_stop.h"

namespace quadrell {
namespace {

void RefuseUnless(bool valid, const char* operation) {
  if (!valid) {
    throw FatalStop(kIllegalFunctionCall, operation);
  }
}

}  // namespace

std::uint8_t DeriveAttribute(int foreground, int background) {
  // Foregrounds 16 to 31 are 0 to 15 with blink: 20 on background 1 gives 0x80 | 0x10 | 0x04 =
  // 0x94.
  const int blink = foreground >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((background % 8) << 4) | (foreground % 16));
}

void TextScreen::ClearScreen() {
  device_.FillRows(1, kScrollRegionLastRow, attribute_);
  device_.FillRows(kScreenRows, kScreenRows, attribute_);
  row_ = 1;
  column_ = 1;
}

void TextScreen::SetColours(int foreground, int background) {
  RefuseUnless(foreground >= 0 && foreground <= 31 && background >= 0 && background <= 15,
               "SetColours");
  foreground_ = foreground;
  background_ = background;
  attribute_ = DeriveAttribute(foreground_, background_);
}

void TextScreen::SetColours(int foreground) {
  SetColours(foreground, background_);
}

void TextScreen::PlaceCursor(int row, int column) {
  RefuseUnless(row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns,
               "PlaceCursor");
  row_ = row;
  column_ = column;
}

void TextScreen::PutChar(std::uint8_t code) {
  // The wrap waits for the next character, so text ending in column 80 of row 24 scrolls nothing
  // yet.
  if (column_ > kScreenColumns) {
    LineEnd();
  }
  device_.PutCell(row_, column_, Cell{code, attribute_});
  ++column_;
}

void TextScreen::WriteText(std::string_view text) {
  for (const char c : text) {
    PutChar(static_cast<std::uint8_t>(c));
  }
}

void TextScreen::WriteItem(std::string_view text) {
  // Runs from 80 at column 1 down to 0 at column 81. At column 75 six characters fit, and a
  // seventh sends the whole text to the next row; at column 1 a longer text stays and wraps in
  // PutChar.
  const auto spaceLeft = static_cast<std::size_t>(kScreenColumns + 1 - column_);
  if (text.size() > spaceLeft && column_ != 1) {
    LineEnd();
  }
  WriteText(text);
}

void TextScreen::WriteLine(std::string_view text) {
  WriteItem(text);
  LineEnd();
}

void TextScreen::LineEnd() {
  column_ = 1;
  if (row_ >= kScrollRegionLastRow) {
    // Row 25 never scrolls; a line end there continues on row 24.
    row_ = kScrollRegionLastRow;
    device_.ScrollUp(attribute_);
    ++scrolls_;
  } else {
    ++row_;
  }
}

void TextScreen::Bell() {
  device_.Bell();
}

void TextScreen::ShowCursor(CursorShape shape) {
  device_.SetCursor(row_, column_ > kScreenColumns ? kScreenColumns : column_, shape);
}

void WriteLineAt(TextScreen& screen, int row, int column, std::string_view text) {
  screen.PlaceCursor(row, column);
  screen.WriteLine(text);
}

Text RepeatChar(int count, int code) {
  RefuseUnless(count >= 0, "RepeatChar");
  return Text(static_cast<std::size_t>(count), static_cast<char>(code & 0xFF));
}

}  // namespace quadrell
