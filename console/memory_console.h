// A ConsoleDevice held in memory, for tests: the 25x80 grid, the cursor, a
// count of bells and a script of keys. Keys come in bursts: the keys of one
// burst are "already waiting" for each other (a paste), while separate bursts
// are typed one after another. When the script runs out, ReadKey throws
// KeysExhausted, so a test never hangs and can look at the screen as it
// stood at that wait.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/console_device.h"

namespace quadrell {

class KeysExhausted : public std::runtime_error {
 public:
  KeysExhausted() : std::runtime_error("the scripted keys ran out") {}
};

class MemoryConsole : public ConsoleDevice {
 public:
  // Each character of `text` is one key, typed on its own.
  void Type(std::string_view text);
  void Type(Key key);
  // The characters of `text` arrive together, as one burst.
  void Paste(std::string_view text);
  void PasteKeys(const std::vector<Key>& keys);

  void PutCell(int row, int column, Cell cell) override;
  void ScrollUp(std::uint8_t attribute) override;
  void FillRows(int firstRow, int lastRow, std::uint8_t attribute) override;
  void SetCursor(int row, int column, CursorShape shape) override;
  void Bell() override { ++bells_; }
  bool KeyWaiting() override;
  Key ReadKey() override;
  void DiscardKeys() override;
  void Flush() override {}
  void WaitBriefly(std::chrono::milliseconds) override {}
  bool IsInteractive() const override { return interactive_; }

  void SetInteractive(bool interactive) { interactive_ = interactive; }
  const CellGrid& cells() const { return cells_; }
  const Cell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  int bells() const { return bells_; }
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  CursorShape cursorShape() const { return cursorShape_; }
  std::size_t keysLeft() const;
  int discards() const { return discards_; }

 private:
  CellGrid cells_{};
  std::deque<std::deque<Key>> bursts_;
  int bells_ = 0;
  int discards_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  CursorShape cursorShape_ = CursorShape::kHidden;
  bool interactive_ = true;
  // Keys are waiting only within the burst being read.
  bool readingBurst_ = false;
};

// Runs `procedure` until it returns (true) or waits for a key the script
// no longer has (false): the screen then stands as it was at that wait.
bool RunUntilWaiting(Console& console, const std::function<void(Console&)>& procedure);

}  // namespace quadrell
