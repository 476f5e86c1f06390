// The program's only output: an 80x25 colour text screen written by placing
// the cursor and writing text. Keeps the cursor and colours, and passes
// every cell change on to its ConsoleDevice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console_device.h"
#include "console/text.h"

namespace quadrell {

// Blink bit, background modulo 8 and foreground modulo 16.
std::uint8_t DeriveAttribute(int foreground, int background);

class TextScreen {
 public:
  explicit TextScreen(ConsoleDevice& device) : device_(device) {}
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  void ClearScreen();
  void SetColours(int foreground, int background);
  void SetColours(int foreground);
  void PlaceCursor(int row, int column);
  void WriteText(std::string_view text);
  void WriteItem(std::string_view text);
  void WriteLine(std::string_view text);
  void LineEnd();
  void Bell();

  // Shows the hardware cursor at the cursor position in `shape`, or hides it
  // there; the device is told only at these points.
  void ShowCursor(CursorShape shape);

  int row() const { return row_; }
  // 81 means the row is full and the next character wraps.
  int column() const { return column_; }
  std::uint8_t attribute() const { return attribute_; }
  // How often rows 1-24 have scrolled so far.
  int scrolls() const { return scrolls_; }

 private:
  void PutChar(std::uint8_t code);

  ConsoleDevice& device_;
  int foreground_ = 7;
  int background_ = 0;
  std::uint8_t attribute_ = 0x07;
  int row_ = 1;
  int column_ = 1;
  int scrolls_ = 0;
};

// PlaceCursor, then WriteLine: how every screen writes its fixed texts.
void WriteLineAt(TextScreen& screen, int row, int column, std::string_view text);

// A text of `count` copies of the character whose code is the low 8 bits of
// `code`.
Text RepeatChar(int count, int code);

}  // namespace quadrell
