/*
 * Simulates the console in memory: output goes to an array of cells, and input comes from a queue
 * of key bursts filled beforehand. KeyWaiting is true only partway through a burst, so a reader
 * that gathers waiting keys gets typed keys singly and pasted ones together.
 */
#include "console/memory_console.h"

namespace quadrell {

void MemoryConsole::Type(std::string_view text) {
  for (const char c : text) {
    Type(Key::Char(static_cast<std::uint8_t>(c)));
  }
}

void MemoryConsole::Type(Key key) {
  bursts_.push_back({key});
}

void MemoryConsole::Paste(std::string_view text) {
  std::vector<Key> keys;
  for (const char c : text) {
    keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  }
  PasteKeys(keys);
}

void MemoryConsole::PasteKeys(const std::vector<Key>& keys) {
  // ReadKey takes the front of a burst unchecked, so an empty one must not be queued.
  if (!keys.empty()) {
    bursts_.emplace_back(keys.begin(), keys.end());
  }
}

void MemoryConsole::PutCell(int row, int column, Cell cell) {
  cells_[row - 1][column - 1] = cell;
}

void MemoryConsole::ScrollUp(std::uint8_t attribute) {
  // Going downwards, each row is copied up before it is overwritten.
  for (int row = 1; row < kScrollRegionLastRow; ++row) {
    cells_[row - 1] = cells_[row];
  }
  FillRows(kScrollRegionLastRow, kScrollRegionLastRow, attribute);
}

void MemoryConsole::FillRows(int firstRow, int lastRow, std::uint8_t attribute) {
  for (int row = firstRow; row <= lastRow; ++row) {
    cells_[row - 1].fill(Cell{' ', attribute});
  }
}

void MemoryConsole::SetCursor(int row, int column, CursorShape shape) {
  cursorRow_ = row;
  cursorColumn_ = column;
  cursorShape_ = shape;
}

bool MemoryConsole::KeyWaiting() {
  return readingBurst_ && !bursts_.empty();
}

Key MemoryConsole::ReadKey() {
  if (bursts_.empty()) {
    throw KeysExhausted();
  }
  std::deque<Key>& burst = bursts_.front();
  const Key key = burst.front();
  burst.pop_front();
  // Set before the pop below, which destroys what `burst` refers to. After Paste("ab"), reading
  // 'a' leaves this true, 'b' false.
  readingBurst_ = !burst.empty();
  if (burst.empty()) {
    bursts_.pop_front();
  }
  return key;
}

void MemoryConsole::DiscardKeys() {
  ++discards_;
  // Later bursts count as not yet pressed and stay queued.
  if (readingBurst_ && !bursts_.empty()) {
    bursts_.pop_front();
  }
  readingBurst_ = false;
}

std::size_t MemoryConsole::keysLeft() const {
  std::size_t count = 0;
  for (const auto& burst : bursts_) {
    count += burst.size();
  }
  return count;
}

// False means a key was wanted after the last burst; other exception types pass through.
bool RunUntilWaiting(Console& console, const std::function<void(Console&)>& procedure) {
  try {
    procedure(console);
    return true;
  } catch (const KeysExhausted&) {
    return false;
  }
}

}  // namespace quadrell
