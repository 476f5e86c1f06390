#include "posix/terminal_run.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

#include "console/device_run.h"
#include "posix/signals_held.h"
#include "posix/standard_descriptors.h"
#include "posix/terminal_description.h"
#include "posix/terminal_device.h"

namespace quadrell {

namespace {

// A screen that was closed before the start ends the run as one that goes
// away during it does.
constexpr int kScreenClosedStatus = 128 + SIGHUP;

// While the terminal is taken over, every signal but the two that stop a
// program touching the terminal from the background waits until it is
// done: a handler then finds the device whole, and the many settings made
// on the way need no hold of their own. Those two have no handler of
// ours; held, they would let a program started in the background take
// the terminal from its shell.
sigset_t HeldWhileTakingOver() {
  sigset_t signals;
  sigfillset(&signals);
  sigdelset(&signals, SIGTTOU);
  sigdelset(&signals, SIGTTIN);
  return signals;
}

}  // namespace

int RunOnTerminal(const std::function<int(Console&)>& procedure) {
  // First of all, so that nothing of the program's own lands on 0, 1 or 2.
  if (OpenStandardDescriptors().output) {
    std::fprintf(stderr, "quadrell: standard output is closed\n");
    return kScreenClosedStatus;
  }
  std::string problem;
  const std::optional<TerminalDescription> description = ReadTerminalDescription(problem);
  // A terminal that cannot place the cursor is left as it is. Output that
  // is no terminal gets the bytes of a UTF-8 xterm.
  if (!description && isatty(STDOUT_FILENO) == 1) {
    std::fprintf(stderr, "quadrell: %s\n", problem.c_str());
    return 1;
  }
  const auto open = [&]() -> std::unique_ptr<Device> {
    const SignalsHeld held(HeldWhileTakingOver());
    return std::make_unique<TerminalDevice>(
        STDIN_FILENO, STDOUT_FILENO,
        description ? CapabilitiesOf(description->entry, description->environment)
                    : TerminalCapabilities{});
  };
  return RunOnDevice("quadrell", open, procedure);
}

}  // namespace quadrell
