// The signals that concern the terminal. The handlers do only what is safe
// in a handler; what the console must do itself reaches its poll loop as one
// byte per signal on a pipe, watched by the same poll as the keyboard, so a
// resize is never lost while a key arrives.
//
// How each signal is met:
//  - Every signal whose default action ends the process without a core
//    (SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGALRM, the real-time signals, ...)
//    and SIGQUIT: the handler gives the terminal back itself and ends the
//    process with status 128 + the signal number. Doing
//    it in the handler, rather than asking the poll loop to unwind, works
//    wherever the program is at that moment (drawing, blocked in a write to
//    a slow terminal, between two waits), and nothing else needs putting
//    away: the program holds no files and no state beyond the terminal.
//    A signal that was ignored when the program started stays ignored.
//  - The faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT):
//    the terminal is given back, then the signal is raised again with its
//    default action, so that a core is still dumped where that is enabled.
//  - SIGTSTP: the terminal is given back, the process stops for real, and
//    when it continues the settings are made again.
//  - SIGCONT: the settings are made again (also after a stop that did not
//    come through SIGTSTP) and the loop repaints the whole screen.
//  - SIGWINCH: the loop reads the size again.
//  - SIGPIPE: ignored, so that an output that has gone away shows as a
//    failed write, on which the console ends quietly.
#pragma once

#include <signal.h>

#include <array>
#include <atomic>
#include <csignal>

#include "posix/terminal_modes.h"

namespace quadrell {

class SignalPipe {
 public:
  // Installs the handlers; they act on `modes`. One at a time per process.
  explicit SignalPipe(TerminalModes& modes);
  // Puts the handlers that were there before back.
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // Readable when a signal for the loop has arrived.
  int fd() const { return readFd_; }

  struct Received {
    bool resized = false;
    bool continued = false;
  };
  // Everything that arrived since the last call.
  Received Drain();

 private:
  static void OnSignal(int signal);
  void Tell(int signal) const noexcept;
  void StopForReal() noexcept;

  static std::atomic<SignalPipe*> active_;

  TerminalModes& modes_;
  int readFd_ = -1;
  int writeFd_ = -1;
  // Indexed by signal number.
  std::array<struct sigaction, NSIG> previous_{};
  std::array<bool, NSIG> installed_{};
};

}  // namespace quadrell
