#include "win32/console_settings.h"

#include <algorithm>

namespace quadrell {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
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
  // the window would shrink by one each time. A console that takes them as
  // they are refuses the larger window; it gets them as they came.
  CONSOLE_SCREEN_BUFFER_INFOEX widened = info;
  ++widened.srWindow.Right;
  ++widened.srWindow.Bottom;
  return SetConsoleScreenBufferInfoEx(out, &widened) || SetConsoleScreenBufferInfoEx(out, &info);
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

// In the reverse order of the program's own settings: the colours first, so
// that the cursor and the keyboard come back on a console that looks as it
// did.
void ConsoleSettings::GiveBack() {
  if (givenBack_.test_and_set()) {
    return;
  }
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
