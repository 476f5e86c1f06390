// The memory console with each frame handed over as the program waits for
// a key (and on Flush), with the scrolls since the last one, as the
// terminal device takes its frames.
#pragma once

#include <functional>
#include <utility>

#include "console/frame.h"
#include "console/memory_console.h"

namespace quadrell::bench {

class FrameConsole : public MemoryConsole {
 public:
  using FrameTaker = std::function<void(const Frame& frame, int scrolls)>;
  explicit FrameConsole(FrameTaker take) {
    device().OnPresent(
        [take = std::move(take)](const Frame& frame) { take(frame, frame.scrolls); });
  }

  MemoryConsole& memory() { return *this; }
  int keysRead() const { return device().keysGiven(); }
};

}  // namespace quadrell::bench
