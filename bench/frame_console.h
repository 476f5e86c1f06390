// A memory console that hands over the frame each time the program waits
// for a key (and on Flush), with the scrolls since the last one, as the
// terminal console takes its frames.
#pragma once

#include <functional>
#include <utility>

#include "bench/menu_frame.h"
#include "console/console_device.h"
#include "console/memory_console.h"

namespace quadrell::bench {

class FrameConsole : public ConsoleDevice {
 public:
  using FrameTaker = std::function<void(const Frame& frame, int scrolls)>;
  explicit FrameConsole(FrameTaker take) : take_(std::move(take)) {}

  void PutCell(int row, int column, Cell cell) override { memory_.PutCell(row, column, cell); }
  void ScrollUp(std::uint8_t attribute) override {
    memory_.ScrollUp(attribute);
    ++scrolls_;
  }
  void FillRows(int firstRow, int lastRow, std::uint8_t attribute) override {
    memory_.FillRows(firstRow, lastRow, attribute);
  }
  void SetCursor(int row, int column, CursorShape shape) override {
    memory_.SetCursor(row, column, shape);
  }
  void Bell() override {}
  bool KeyWaiting() override { return memory_.KeyWaiting(); }
  Key ReadKey() override {
    Flush();
    ++keysRead_;
    return memory_.ReadKey();
  }
  void DiscardKeys() override { memory_.DiscardKeys(); }
  void Flush() override {
    take_(SnapshotOf(memory_), scrolls_);
    scrolls_ = 0;
  }
  void WaitBriefly(std::chrono::milliseconds) override {}
  bool IsInteractive() const override { return true; }

  MemoryConsole& memory() { return memory_; }
  int keysRead() const { return keysRead_; }

 private:
  FrameTaker take_;
  MemoryConsole memory_;
  int scrolls_ = 0;
  int keysRead_ = 0;
};

}  // namespace quadrell::bench
