// The boundary between the screen model and the console it is shown on:
// cells, scrolling, the cursor, the bell and the keyboard. TextScreen and
// LineEntry speak only to this interface. DeviceConsole is the console
// itself, the same on every device; MemoryConsole is it over the memory
// device of the tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "console/cells.h"
#include "console/key.h"

namespace quadrell {

// Rows and columns are counted from 1. Output operations may be batched by
// the device; everything is shown at the latest when the program waits for a
// key (ReadKey, WaitBriefly) or calls Flush.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  virtual void PutCell(int row, int column, Cell cell) = 0;
  // Rows 2-24 move up to rows 1-23; row 24 becomes spaces in `attribute`.
  virtual void ScrollUp(std::uint8_t attribute) = 0;
  // Rows first..last, all 80 columns, become spaces in `attribute`.
  virtual void FillRows(int firstRow, int lastRow, std::uint8_t attribute) = 0;
  // Column is 1-80; the cursor is shown in `shape` (or hidden).
  virtual void SetCursor(int row, int column, CursorShape shape) = 0;
  virtual void Bell() = 0;

  virtual bool KeyWaiting() = 0;
  // Shows every pending change, then waits for one key.
  virtual Key ReadKey() = 0;
  virtual void DiscardKeys() = 0;

  virtual void Flush() = 0;
  // The short pause of the endings before typed-ahead keys are dropped.
  virtual void WaitBriefly(std::chrono::milliseconds duration) = 0;
  // True when both the keyboard and the screen are a real console; the
  // endings leave out their prompt and wait otherwise.
  virtual bool IsInteractive() const = 0;
  // True when the screen is shown on a console; false when it goes to a
  // file or a pipe, or nowhere.
  virtual bool ShowsScreen() const = 0;
  // A line for standard error, written once the console has been given
  // back: how an ending is told where nobody sees the screen.
  virtual void Report(std::string line) = 0;
};

}  // namespace quadrell
