// A MemoryConsole watched from outside while a program runs on it. Keys come
// from bursts that the test adds as the run goes on, and before every read
// of a key the test is called back, told whether the read is a wait of a
// line entry (the cursor was shown for it), so that it can check the screen
// as it stands and decide what to type next.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "console/console_device.h"
#include "console/memory_console.h"
#include "tests/support/models/entry_model.h"

namespace quadrell::testing {

class WatchedConsole : public ConsoleDevice {
 public:
  using ReadHandler = std::function<void(bool entryWait)>;

  void OnRead(ReadHandler handler) { onRead_ = std::move(handler); }
  // Keys that arrive together; a burst of one is a key typed on its own.
  void AddBurst(const std::vector<Key>& keys) { memory_.PasteKeys(keys); }
  bool HasKeys() const { return memory_.keysLeft() > 0; }
  // The keys read since the last call, in order.
  std::vector<KeyRead> TakeReads();

  void PutCell(int row, int column, Cell cell) override { memory_.PutCell(row, column, cell); }
  void ScrollUp(std::uint8_t attribute) override;
  void FillRows(int firstRow, int lastRow, std::uint8_t attribute) override;
  void SetCursor(int row, int column, CursorShape shape) override;
  void Bell() override {
    ++bells_;
    memory_.Bell();
  }
  bool KeyWaiting() override { return memory_.KeyWaiting(); }
  // Calls the handler, then reads from the bursts; throws KeysExhausted
  // when the handler added nothing and no key is left.
  Key ReadKey() override;
  void DiscardKeys() override { memory_.DiscardKeys(); }
  void Flush() override {}
  void WaitBriefly(std::chrono::milliseconds) override {}
  bool IsInteractive() const override { return memory_.IsInteractive(); }
  bool ShowsScreen() const override { return memory_.ShowsScreen(); }
  void Report(std::string line) override { memory_.Report(std::move(line)); }

  const MemoryConsole& memory() const { return memory_; }
  int scrolls() const { return scrolls_; }
  int clears() const { return clears_; }
  int scrollsSinceClear() const { return scrolls_ - scrollsAtClear_; }
  // The attribute of the last clear of the whole screen.
  std::uint8_t clearAttribute() const { return clearAttribute_; }
  // How often the program asked for the bell; the console rings it once a
  // frame however often that is.
  int bells() const { return bells_; }

 private:
  MemoryConsole memory_;
  ReadHandler onRead_;
  std::vector<KeyRead> reads_;
  int bells_ = 0;
  int scrolls_ = 0;
  int clears_ = 0;
  int scrollsAtClear_ = 0;
  std::uint8_t clearAttribute_ = 0;
  bool cursorShownForRead_ = false;
};

}  // namespace quadrell::testing
