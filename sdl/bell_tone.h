// The bell as a short tone, about 800 Hz for a quarter of a second. The
// audio device is opened at a bell on a thread of its own, so that a slow
// or missing sound server never stalls the console, and closed again once
// the tone has played, so that no audio thread runs while the program is
// idle. Without a sound device the bell does not play, says so, and the
// sound libraries' complaints are kept off standard error.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace quadrell {

class BellTone {
 public:
  // `wake` is called on the opening thread once the device is open or known
  // to be missing, so that the caller's wait comes round to Settle.
  explicit BellTone(std::function<void()> wake);
  ~BellTone();
  BellTone(const BellTone&) = delete;
  BellTone& operator=(const BellTone&) = delete;

  // False when it is known that no sound device plays the tone.
  bool Ring(std::uint64_t now);
  // The moment the tone has played and the device may close; 0 when
  // nothing is playing.
  std::uint64_t EndsAt() const { return endsAt_; }
  // Plays the tone that waited for the device; closes the device once the
  // tone has played. True when a bell waited for a device that turned out
  // to be missing.
  bool Settle(std::uint64_t now);

 private:
  enum class State : std::uint8_t { kClosed, kOpening, kOpen, kUnavailable };
  void Open();
  void Play(std::uint64_t now);
  void Close();

  std::function<void()> wake_;
  State state_ = State::kClosed;
  std::thread opener_;
  std::atomic<bool> opened_ = false;
  // Written by the opening thread before `opened_`.
  SDL_AudioDeviceID device_ = 0;
  int frequency_ = 0;
  bool audioStarted_ = false;
  // A bell asked for while the device was opening.
  bool waiting_ = false;
  std::uint64_t askedAt_ = 0;
  std::uint64_t endsAt_ = 0;
};

}  // namespace quadrell
