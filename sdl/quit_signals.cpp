/*
 * Puts a handler in front of the ones found for the signals in kSignals, notes the first signal to
 * come and passes it on to the handler it displaced. The handler finds its instance through
 * `current`, set before the first handler goes in and cleared after the last is put back.
 */
#include "sdl/quit_signals.h"

#include <atomic>

namespace quadrell {
namespace {

// The one instance the handler reports to.
std::atomic<QuitSignals*> current{nullptr};

bool IsHandler(const struct sigaction& action) {
  if ((action.sa_flags & SA_SIGINFO) != 0) {
    return action.sa_sigaction != nullptr;
  }
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

}  // namespace

QuitSignals::QuitSignals() {
  current = this;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (sigaction(kSignals[i], nullptr, &previous_[i]) != 0 || !IsHandler(previous_[i])) {
      continue;
    }
    struct sigaction ours {};
    ours.sa_sigaction = OnSignal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    installed_[i] = sigaction(kSignals[i], &ours, nullptr) == 0;
  }
}

QuitSignals::~QuitSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (installed_[i]) {
      sigaction(kSignals[i], &previous_[i], nullptr);
    }
  }
  current = nullptr;
}

void QuitSignals::OnSignal(int signal, siginfo_t* info, void* context) {
  QuitSignals* const signals = current;
  if (signals == nullptr) {
    return;
  }
  // A SIGTERM after a SIGINT leaves received_ at SIGINT, yet both are handed on.
  if (signals->received_ == 0) {
    signals->received_ = signal;
  }
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (kSignals[i] != signal) {
      continue;
    }
    const struct sigaction& sdl = signals->previous_[i];
    // The flag tells which of the two handler members was set, and so which signature to call.
    if ((sdl.sa_flags & SA_SIGINFO) != 0) {
      sdl.sa_sigaction(signal, info, context);
    } else {
      sdl.sa_handler(signal);
    }
  }
}

}  // namespace quadrell
