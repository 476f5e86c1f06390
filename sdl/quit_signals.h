// SDL turns SIGINT and SIGTERM into a quit event, the same event as the
// window's close button. To end as the signal asks (128 + its number, as on
// the terminal), a handler of ours goes in front of SDL's: it notes which
// signal came and hands it on, so that SDL's wait still wakes with the quit.
// A signal SDL has no handler for (one ignored from the start, or with SDL's
// handlers turned off) is left as it is.
#pragma once

#include <signal.h>

#include <array>
#include <csignal>

namespace quadrell {

class QuitSignals {
 public:
  // After SDL's events are up, so that its handlers are there. One at a
  // time per process.
  QuitSignals();
  // Puts SDL's handlers back.
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The first of the signals that has come, or 0.
  int received() const { return received_; }

 private:
  static void OnSignal(int signal, siginfo_t* info, void* context);

  static constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
  // The handlers found, by the index of the signal in kSignals.
  std::array<struct sigaction, kSignals.size()> previous_{};
  std::array<bool, kSignals.size()> installed_{};
  volatile std::sig_atomic_t received_ = 0;
};

}  // namespace quadrell
