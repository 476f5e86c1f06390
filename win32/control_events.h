// The console's control events while the device runs. Ctrl-Break (and a
// Ctrl-C sent as a signal) are breaks that the device reads as a key;
// closing the window, logging off and shutting down give the console's
// settings back and end the process with the status a terminal's hang-up
// (129) or termination (143) gives. With a keyboard that is not a console,
// a break ends the process at once with the status of a break (130).
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>

#include "win32/console_settings.h"

namespace quadrell {

inline constexpr int kClosedStatus = 128 + 1;       // as a hang-up
inline constexpr int kTerminatedStatus = 128 + 15;  // as a termination

class ControlEvents {
 public:
  using EndProcess = std::function<void(int status)>;

  // Registers the handler for the lifetime of this object; one at a time.
  // Without `endProcess` the process exits with the status.
  ControlEvents(ConsoleSettings& settings, bool breaksAreKeys, EndProcess endProcess = nullptr);
  ~ControlEvents();
  ControlEvents(const ControlEvents&) = delete;
  ControlEvents& operator=(const ControlEvents&) = delete;

  // Signalled at every break, so that a wait for keys wakes up.
  HANDLE breakEvent() const { return breakEvent_; }
  // Breaks signalled so far.
  int breaks() const { return breaks_.load(); }

  // What the handler does with one event; true when it was handled.
  bool Handle(DWORD event);

 private:
  static void DefaultEnd(int status) { ExitProcess(static_cast<UINT>(status)); }
  static BOOL WINAPI Handler(DWORD event);

  ConsoleSettings& settings_;
  bool breaksAreKeys_;
  EndProcess endProcess_;
  HANDLE breakEvent_;
  std::atomic<int> breaks_{0};
};

}  // namespace quadrell
