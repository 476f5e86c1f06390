#include "win32/control_events.h"

#include <mutex>

namespace quadrell {
namespace {

constexpr int kInterruptSignal = 2;
constexpr int kTerminationSignal = 15;

// The handler is a plain function called on a thread of its own; it finds
// the running device's events here, and the lock keeps them alive while it
// uses them.
std::mutex runningLock;
ControlEvents* running = nullptr;

bool EndsTheProcess(DWORD event) {
  return event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
}

}  // namespace

ControlEvents::ControlEvents(bool breaksAreKeys)
    : breaksAreKeys_(breaksAreKeys), wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  {
    const std::lock_guard<std::mutex> lock(runningLock);
    running = this;
  }
  SetConsoleCtrlHandler(Handler, TRUE);
}

ControlEvents::~ControlEvents() {
  SetConsoleCtrlHandler(Handler, FALSE);
  {
    const std::lock_guard<std::mutex> lock(runningLock);
    running = nullptr;
  }
  if (wake_ != nullptr) {
    CloseHandle(wake_);
  }
}

// The system ends the process as soon as the handler returns from the
// events that end it; held here, the handler leaves that to the program,
// which ends by itself once it has given the console back (or the system
// ends it after its own grace period).
BOOL WINAPI ControlEvents::Handler(DWORD event) {
  bool handled = false;
  {
    const std::lock_guard<std::mutex> lock(runningLock);
    handled = running != nullptr && running->Handle(event);
  }
  if (handled && EndsTheProcess(event)) {
    Sleep(INFINITE);
  }
  return handled ? TRUE : FALSE;
}

bool ControlEvents::Handle(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (breaksAreKeys_) {
        ++breaks_;
        SetEvent(wake_);
      } else {
        Ask(Ending::kInterrupted);
      }
      return true;
    case CTRL_CLOSE_EVENT:
      Ask(Ending::kClosed);
      return true;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      Ask(Ending::kTerminated);
      return true;
    default:
      return false;
  }
}

// The first ending asked for is the one the program ends with.
void ControlEvents::Ask(Ending ending) {
  Ending none = Ending::kNone;
  ending_.compare_exchange_strong(none, ending);
  SetEvent(wake_);
}

std::optional<Stop> ControlEvents::stop() const {
  switch (ending_.load()) {
    case Ending::kInterrupted:
      return Stop{.cause = Stop::Cause::kSignal, .signal = kInterruptSignal, .detail = {}};
    case Ending::kClosed:
      return Stop{.cause = Stop::Cause::kClosed, .signal = 0, .detail = {}};
    case Ending::kTerminated:
      return Stop{.cause = Stop::Cause::kSignal, .signal = kTerminationSignal, .detail = {}};
    case Ending::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace quadrell
