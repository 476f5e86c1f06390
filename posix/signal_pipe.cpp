#include "posix/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "posix/signals_held.h"

namespace quadrell {
namespace {

bool EndsTheProgram(int signal) {
  return signal == SIGTERM || signal == SIGHUP || signal == SIGQUIT || signal == SIGINT;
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
  SignalsHeld held;
  for (std::size_t i = 0; i < kHandled.size(); ++i) {
    const int signal = kHandled[i];
    struct sigaction action {};
    action.sa_handler = signal == SIGPIPE ? SIG_IGN : &SignalPipe::OnSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, nullptr, &previous_[i]);
    if (EndsTheProgram(signal) && previous_[i].sa_handler == SIG_IGN) {
      continue;
    }
    installed_[i] = sigaction(signal, &action, nullptr) == 0;
  }
}

SignalPipe::~SignalPipe() {
  {
    SignalsHeld held;
    for (std::size_t i = 0; i < kHandled.size(); ++i) {
      if (installed_[i]) {
        sigaction(kHandled[i], &previous_[i], nullptr);
      }
    }
    active_ = nullptr;
  }
  close(readFd_);
  close(writeFd_);
}

SignalPipe::Received SignalPipe::Drain() {
  Received received;
  char bytes[64];
  ssize_t count;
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
  // Continued (or never stopped: an orphaned process group ignores it).
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  modes_.Resume();
  Tell(SIGCONT);
}

void SignalPipe::OnSignal(int signal) {
  const int savedErrno = errno;
  SignalPipe* self = active_.load();
  if (self != nullptr) {
    if (EndsTheProgram(signal)) {
      self->modes_.FinishFromSignal();
      _exit(128 + signal);
    }
    if (signal == SIGTSTP) {
      self->StopForReal();
    } else if (signal == SIGCONT) {
      self->modes_.Resume();
      self->Tell(SIGCONT);
    } else {
      self->Tell(signal);
    }
  }
  errno = savedErrno;
}

}  // namespace quadrell
