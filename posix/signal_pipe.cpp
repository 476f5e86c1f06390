#include "posix/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "posix/signals_held.h"

namespace quadrell {
namespace {

enum class Meeting { kLeave, kEnd, kFault, kStop, kContinue, kTell, kIgnore };

// What the program does with each signal it can catch. Every signal whose
// default action would end the process ends it with the terminal given back.
Meeting MeetingOf(int signal) {
  switch (signal) {
    case SIGTERM:
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGUSR1:
    case SIGUSR2:
    case SIGALRM:
    case SIGVTALRM:
    case SIGPROF:
    case SIGXCPU:
    case SIGXFSZ:
    case SIGPOLL:
#ifdef SIGSTKFLT
    case SIGSTKFLT:
#endif
#ifdef SIGPWR
    case SIGPWR:
#endif
      return Meeting::kEnd;
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGTRAP:
    case SIGSYS:
    case SIGABRT:
      return Meeting::kFault;
    case SIGTSTP:
      return Meeting::kStop;
    case SIGCONT:
      return Meeting::kContinue;
    case SIGWINCH:
      return Meeting::kTell;
    case SIGPIPE:
      return Meeting::kIgnore;
    // The real-time bounds are run-time values in glibc, so they cannot be case labels. SIGKILL
    // and SIGSTOP, which cannot be caught, land here as kLeave, as does SIGCHLD.
    default:
      return signal >= SIGRTMIN && signal <= SIGRTMAX ? Meeting::kEnd : Meeting::kLeave;
  }
}

bool EndsTheProgram(Meeting meeting) {
  return meeting == Meeting::kEnd || meeting == Meeting::kFault;
}

// The fault again with its default action, now that the terminal is back.
[[noreturn]] void RaiseAgain(int signal) noexcept {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // The signal is blocked while its own handler runs; without this, raise would only leave it
  // pending and _exit would hide the fault from the parent.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action ends the process
}

}  // namespace

std::atomic<SignalPipe*> SignalPipe::active_{nullptr};

SignalPipe::SignalPipe(TerminalModes& modes) : modes_(modes) {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  SignalPipe* none = nullptr;
  if (!active_.compare_exchange_strong(none, this)) {
    close(readFd_);
    close(writeFd_);
    throw std::logic_error("only one terminal console at a time");
  }
  // One call per signal sets the handler and says what was there. An ending
  // that was ignored is ignored again at once: held meanwhile, none can
  // arrive in between, and ignoring drops one that is pending.
  SignalsHeld held;
  for (int signal = 1; signal < NSIG; ++signal) {
    const Meeting meeting = MeetingOf(signal);
    if (meeting == Meeting::kLeave) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = meeting == Meeting::kIgnore ? SIG_IGN : &SignalPipe::OnSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(signal, &action, &previous_[signal]) != 0) {
      continue;
    }
    installed_[signal] = true;
    if (EndsTheProgram(meeting) && previous_[signal].sa_handler == SIG_IGN) {
      sigaction(signal, &previous_[signal], nullptr);
      installed_[signal] = false;
    }
  }
}

SignalPipe::~SignalPipe() {
  {
    SignalsHeld held;
    for (int signal = 1; signal < NSIG; ++signal) {
      if (installed_[signal]) {
        sigaction(signal, &previous_[signal], nullptr);
      }
    }
    // Cleared after the old actions are back and before the descriptors close, so that no handler
    // writes to a closed pipe.
    active_ = nullptr;
  }
  close(readFd_);
  close(writeFd_);
}

SignalPipe::Received SignalPipe::Drain() {
  Received received;
  char bytes[64];
  ssize_t count;
  // An interrupted read gives -1, which skips the inner loop and reads again; an empty pipe ends
  // the loop with EAGAIN. Repeated signals merge into one flag.
  while ((count = read(readFd_, bytes, sizeof bytes)) > 0 || (count < 0 && errno == EINTR)) {
    for (ssize_t i = 0; i < count; ++i) {
      received.resized |= bytes[i] == SIGWINCH;
      received.continued |= bytes[i] == SIGCONT;
    }
  }
  return received;
}

void SignalPipe::Tell(int signal) const noexcept {
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t ignored = write(writeFd_, &byte, 1);
}

// The default action of SIGTSTP stops the process; it is raised with that
// action while the terminal is given back, and ours is put back afterwards.
void SignalPipe::StopForReal() noexcept {
  modes_.Suspend();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t onlyStop;
  sigemptyset(&onlyStop);
  sigaddset(&onlyStop, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &onlyStop, &before);
  raise(SIGTSTP);
  // Continued: the handler of SIGCONT, held until this one returns, makes
  // the settings again. Never stopped (an orphaned process group ignores
  // the stop): the loop's next wait makes them again.
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  Tell(SIGCONT);
}

void SignalPipe::OnSignal(int signal) {
  const int savedErrno = errno;
  SignalPipe* self = active_.load();
  if (self != nullptr) {
    switch (MeetingOf(signal)) {
      case Meeting::kEnd:
        self->modes_.FinishFromSignal();
        _exit(128 + signal);
      case Meeting::kFault:
        self->modes_.FinishFromSignal();
        RaiseAgain(signal);
      case Meeting::kStop:
        self->StopForReal();
        break;
      case Meeting::kContinue:
        self->modes_.Continued();
        self->Tell(SIGCONT);
        break;
      default:
        self->Tell(signal);
        break;
    }
  }
  errno = savedErrno;
}

}  // namespace quadrell
