// Holds back every signal while a few lines change state that the signal
// handlers read, so a handler never sees it half made. Held inside a hold
// that is already there (the terminal taken over with its signals held as
// a whole), it costs nothing: only the outermost changes the thread's mask.
#pragma once

#include <signal.h>

namespace quadrell {

class SignalsHeld {
 public:
  SignalsHeld() noexcept : SignalsHeld(Every()) {}
  // Holds back `signals`; the holds inside it hold back no more than these.
  explicit SignalsHeld(const sigset_t& signals) noexcept {
    if (depth_++ == 0) {
      sigprocmask(SIG_BLOCK, &signals, &previous_);
    }
  }
  ~SignalsHeld() {
    if (--depth_ == 0) {
      sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  static sigset_t Every() noexcept {
    sigset_t all;
    sigfillset(&all);
    return all;
  }

  // The mask is the thread's own, and so is the count of holds in it.
  static inline thread_local int depth_ = 0;
  sigset_t previous_{};
};

}  // namespace quadrell
