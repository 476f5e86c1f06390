// The console's settings the program changes, each read back before it is
// made and given back together at the end: the input and output modes, the
// cursor's size and visibility, the colour table and the text attributes.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

namespace quadrell {

class ConsoleSettings {
 public:
  // `in` or `out` may be a handle that is not a console; nothing is changed
  // on it then.
  ConsoleSettings(HANDLE in, HANDLE out);
  // In the reverse order of the program's own settings.
  ~ConsoleSettings();
  ConsoleSettings(const ConsoleSettings&) = delete;
  ConsoleSettings& operator=(const ConsoleSettings&) = delete;

  bool inIsConsole() const { return inIsConsole_; }
  bool outIsConsole() const { return outIsConsole_; }

  void SetInputMode(DWORD mode);
  void SetOutputMode(DWORD mode);
  void SetCursor(const CONSOLE_CURSOR_INFO& cursor);
  void SetColourTable(const std::array<COLORREF, 16>& table);

 private:
  HANDLE in_;
  HANDLE out_;
  bool inIsConsole_;
  bool outIsConsole_;
  std::optional<DWORD> inputMode_;
  std::optional<DWORD> outputMode_;
  std::optional<CONSOLE_CURSOR_INFO> cursor_;
  std::optional<std::array<COLORREF, 16>> colourTable_;
  std::optional<WORD> attributes_;
};

// The screen buffer's colour table; nothing if the console does not say.
std::optional<std::array<COLORREF, 16>> ReadColourTable(HANDLE out);
// Sets it, with the window and the buffer left exactly as they were.
bool WriteColourTable(HANDLE out, const std::array<COLORREF, 16>& table);

}  // namespace quadrell
