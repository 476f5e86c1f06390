#include "win32/console_settings.h"

#include <algorithm>

namespace quadrell {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

bool SameRect(const SMALL_RECT& a, const SMALL_RECT& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// The buffer and the window as `was` has them. The window must lie inside
// the buffer at every step: it goes first, and again once the buffer has
// its size.
void PutSizeBack(HANDLE out, const CONSOLE_SCREEN_BUFFER_INFOEX& was) {
  CONSOLE_SCREEN_BUFFER_INFO now{};
  if (!GetConsoleScreenBufferInfo(out, &now) ||
      (SameRect(now.srWindow, was.srWindow) && now.dwSize.X == was.dwSize.X &&
       now.dwSize.Y == was.dwSize.Y)) {
    return;
  }
  SetConsoleWindowInfo(out, TRUE, &was.srWindow);
  SetConsoleScreenBufferSize(out, was.dwSize);
  SetConsoleWindowInfo(out, TRUE, &was.srWindow);
}

}  // namespace

bool WriteColourTable(HANDLE out, const std::array<COLORREF, 16>& table) {
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (!GetConsoleScreenBufferInfoEx(out, &info)) {
    return false;
  }
  std::copy(table.begin(), table.end(), info.ColorTable);
  // Windows' own console takes the window's last row and column as lying
  // outside it, though it gives them as inside: given back as they came,
  // the window would shrink by one. A console that takes them as they are
  // refuses the larger window where the buffer has no room for it, and
  // grows where it has; whatever the console made of it, the size then
  // goes back to what it was.
  CONSOLE_SCREEN_BUFFER_INFOEX widened = info;
  ++widened.srWindow.Right;
  ++widened.srWindow.Bottom;
  if (!SetConsoleScreenBufferInfoEx(out, &widened) && !SetConsoleScreenBufferInfoEx(out, &info)) {
    return false;
  }
  PutSizeBack(out, info);
  return true;
}

std::optional<std::array<COLORREF, 16>> ReadColourTable(HANDLE out) {
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (!GetConsoleScreenBufferInfoEx(out, &info)) {
    return std::nullopt;
  }
  std::array<COLORREF, 16> table{};
  std::copy(std::begin(info.ColorTable), std::end(info.ColorTable), table.begin());
  return table;
}

ConsoleSettings::ConsoleSettings(HANDLE in, HANDLE out)
    : in_(in), out_(out), inIsConsole_(IsConsole(in)), outIsConsole_(IsConsole(out)) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (outIsConsole_ && GetConsoleScreenBufferInfo(out_, &info)) {
    attributes_ = info.wAttributes;
  }
}

void ConsoleSettings::SetInputMode(DWORD mode) {
  DWORD old = 0;
  if (inIsConsole_ && GetConsoleMode(in_, &old) && SetConsoleMode(in_, mode)) {
    inputMode_ = inputMode_.value_or(old);
  }
}

void ConsoleSettings::SetOutputMode(DWORD mode) {
  DWORD old = 0;
  if (outIsConsole_ && GetConsoleMode(out_, &old) && SetConsoleMode(out_, mode)) {
    outputMode_ = outputMode_.value_or(old);
  }
}

void ConsoleSettings::SetCursor(const CONSOLE_CURSOR_INFO& cursor) {
  CONSOLE_CURSOR_INFO old{};
  if (outIsConsole_ && GetConsoleCursorInfo(out_, &old) && SetConsoleCursorInfo(out_, &cursor)) {
    cursor_ = cursor_.value_or(old);
  }
}

void ConsoleSettings::SetColourTable(const std::array<COLORREF, 16>& table) {
  if (!outIsConsole_) {
    return;
  }
  const std::optional<std::array<COLORREF, 16>> old = ReadColourTable(out_);
  if (old && WriteColourTable(out_, table)) {
    colourTable_ = colourTable_.value_or(*old);
  }
}

// The colours first, so that the cursor and the keyboard come back on a
// console that looks as it did.
ConsoleSettings::~ConsoleSettings() {
  if (colourTable_) {
    WriteColourTable(out_, *colourTable_);
  }
  if (attributes_) {
    SetConsoleTextAttribute(out_, *attributes_);
  }
  if (cursor_) {
    SetConsoleCursorInfo(out_, &*cursor_);
  }
  if (outputMode_) {
    SetConsoleMode(out_, *outputMode_);
  }
  if (inputMode_) {
    SetConsoleMode(in_, *inputMode_);
  }
}

}  // namespace quadrell
