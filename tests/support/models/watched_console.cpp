/*
 * Passes console calls on to a MemoryConsole and keeps scroll counts, clear counts and key reads
 * beside it, while a flag left by SetCursor tells the next ReadKey whether it is a line-entry
 * wait.
 */
#include "tests/support/models/watched_console.h"

namespace quadrell::testing {

std::vector<KeyRead> WatchedConsole::TakeReads() {
  std::vector<KeyRead> reads;
  reads.swap(reads_);
  return reads;
}

void WatchedConsole::ScrollUp(std::uint8_t attribute) {
  ++scrolls_;
  memory_.ScrollUp(attribute);
}

void WatchedConsole::FillRows(int firstRow, int lastRow, std::uint8_t attribute) {
  // Clearing the screen fills rows 1-24, then row 25.
  if (firstRow == 1 && lastRow == kScrollRegionLastRow) {
    ++clears_;
    clearAttribute_ = attribute;
    scrollsAtClear_ = scrolls_;
  }
  memory_.FillRows(firstRow, lastRow, attribute);
}

void WatchedConsole::SetCursor(int row, int column, CursorShape shape) {
  cursorShownForRead_ = shape != CursorShape::kHidden;
  memory_.SetCursor(row, column, shape);
}

Key WatchedConsole::ReadKey() {
  const bool entryWait = cursorShownForRead_;
  // The flag is used up by one read, so a second read without a new SetCursor reports no entry
  // wait.
  cursorShownForRead_ = false;
  if (onRead_) {
    // The handler runs before memory_ is read, so keys it adds can serve this very read.
    onRead_(entryWait);
  }
  const Key key = memory_.ReadKey();
  reads_.push_back({key, memory_.KeyWaiting()});
  return key;
}

}  // namespace quadrell::testing
