// The console over the memory device, for tests: the very console of every
// device, with the cells as the program has drawn them, the bells, and a
// script of keys (see memory_device.h).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/device_console.h"
#include "console/memory_device.h"

namespace quadrell {

namespace detail {
// Made before the console that stands on it.
struct MemoryDeviceHolder {
  MemoryDevice memory;
};
}  // namespace detail

class MemoryConsole : private detail::MemoryDeviceHolder, public DeviceConsole {
 public:
  MemoryConsole();

  // Each character of `text` is one key, typed on its own.
  void Type(std::string_view text);
  void Type(Key key);
  // The characters of `text` arrive together, as one burst.
  void Paste(std::string_view text);
  void PasteKeys(const std::vector<Key>& keys) { memory.AddBurst(keys); }

  // The keyboard or the screen a file or a pipe instead of a console.
  void SetInteractive(bool interactive);
  MemoryDevice& device() { return memory; }
  const MemoryDevice& device() const { return memory; }

  const CellGrid& cells() const { return frame().cells; }
  const Cell& At(int row, int column) const { return cells()[row - 1][column - 1]; }
  // The bells rung, and the one waiting for the next frame.
  int bells() const { return memory.rings() + (bellPending() ? 1 : 0); }
  int cursorRow() const { return frame().cursorRow; }
  int cursorColumn() const { return frame().cursorColumn; }
  CursorShape cursorShape() const { return frame().cursorShape; }
  std::size_t keysLeft() const { return memory.keysLeft() + keysQueued(); }
  int discards() const { return memory.discards(); }
};

// Runs `procedure` until it returns (true) or waits for a key the script
// no longer has (false): the screen then stands as it was at that wait.
bool RunUntilWaiting(Console& console, const std::function<void(Console&)>& procedure);

}  // namespace quadrell
