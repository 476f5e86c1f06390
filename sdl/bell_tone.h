// The bell as a short tone, about 800 Hz for a quarter of a second. The
// audio device is opened at the first bell and paused again once the tone
// has played, so that no audio thread runs while the program is idle.
// Without an audio device it does not play, and the window shows its bell
// instead.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace quadrell {

class BellTone {
 public:
  BellTone() = default;
  ~BellTone();
  BellTone(const BellTone&) = delete;
  BellTone& operator=(const BellTone&) = delete;

  // False when there is no sound device to play it.
  bool Ring(std::uint64_t now);
  // The moment the tone has played and the device may be paused; 0 when
  // nothing is playing.
  std::uint64_t EndsAt() const { return endsAt_; }
  // Pauses the device once the tone has played.
  void Settle(std::uint64_t now);

 private:
  bool Open();

  SDL_AudioDeviceID device_ = 0;
  int frequency_ = 0;
  bool unavailable_ = false;
  std::uint64_t endsAt_ = 0;
};

}  // namespace quadrell
