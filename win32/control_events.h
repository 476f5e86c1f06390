// The console's control events while the device runs; they come on a
// thread of their own. A break (Ctrl+Break, and Ctrl+C where the console
// makes it an event) is counted, for the keyboard to take as a key; with a
// keyboard that is not a console nobody types a key, so a break asks the
// program to end as an interrupt does. Closing the window asks it to end as
// a hang-up does, logging off and shutting down as a termination; the
// handler holds the system's own ending off meanwhile, so that the program
// gives the console back and ends with its own status.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <optional>

#include "console/device.h"

namespace quadrell {

class ControlEvents {
 public:
  // Registers the handler for the lifetime of this object; one at a time.
  explicit ControlEvents(bool breaksAreKeys);
  ~ControlEvents();
  ControlEvents(const ControlEvents&) = delete;
  ControlEvents& operator=(const ControlEvents&) = delete;

  // Signalled at every event, so that a wait for keys wakes up.
  HANDLE wake() const { return wake_; }
  // Breaks counted so far.
  int breaks() const { return breaks_.load(); }
  // Why the program is asked to end, once an event asked it.
  std::optional<Stop> stop() const;

  // What the handler does with one event, without holding anything off;
  // true when it was handled.
  bool Handle(DWORD event);

 private:
  enum class Ending : std::uint8_t { kNone, kInterrupted, kClosed, kTerminated };
  static BOOL WINAPI Handler(DWORD event);
  void Ask(Ending ending);

  bool breaksAreKeys_;
  HANDLE wake_;
  std::atomic<int> breaks_{0};
  std::atomic<Ending> ending_{Ending::kNone};
};

}  // namespace quadrell
