#include "win32/control_events.h"

#include <utility>

#include "console/fatal_stop.h"

namespace quadrell {
namespace {

// The handler is a plain function called on a thread of its own; it finds
// the running device's events here.
std::atomic<ControlEvents*> running{nullptr};

}  // namespace

ControlEvents::ControlEvents(ConsoleSettings& settings, bool breaksAreKeys, EndProcess endProcess)
    : settings_(settings),
      breaksAreKeys_(breaksAreKeys),
      endProcess_(endProcess ? std::move(endProcess) : EndProcess(DefaultEnd)),
      breakEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  running.store(this);
  SetConsoleCtrlHandler(Handler, TRUE);
}

ControlEvents::~ControlEvents() {
  SetConsoleCtrlHandler(Handler, FALSE);
  running.store(nullptr);
  if (breakEvent_ != nullptr) {
    CloseHandle(breakEvent_);
  }
}

BOOL WINAPI ControlEvents::Handler(DWORD event) {
  ControlEvents* const events = running.load();
  return events != nullptr && events->Handle(event) ? TRUE : FALSE;
}

bool ControlEvents::Handle(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (!breaksAreKeys_) {
        settings_.GiveBack();
        endProcess_(kBreakStatus);
        return true;
      }
      ++breaks_;
      SetEvent(breakEvent_);
      return true;
    case CTRL_CLOSE_EVENT:
      settings_.GiveBack();
      endProcess_(kClosedStatus);
      return true;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      settings_.GiveBack();
      endProcess_(kTerminatedStatus);
      return true;
    default:
      return false;
  }
}

}  // namespace quadrell
