#include "sdl/bell_tone.h"

#include <algorithm>
#include <vector>

namespace quadrell {
namespace {

constexpr int kPitch = 800;
constexpr int kDurationMs = 250;
// Time for the last samples to leave the device's buffer.
constexpr int kDrainMs = 100;
constexpr Sint16 kLoudness = 6000;

// A square wave, which is what the PC speaker plays.
std::vector<Sint16> Tone(int frequency) {
  std::vector<Sint16> samples(static_cast<std::size_t>(frequency) * kDurationMs / 1000);
  const std::size_t halfWave = std::max(1, frequency / (2 * kPitch));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = (i / halfWave) % 2 == 0 ? kLoudness : static_cast<Sint16>(-kLoudness);
  }
  return samples;
}

}  // namespace

BellTone::~BellTone() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool BellTone::Open() {
  if (device_ != 0 || unavailable_) {
    return device_ != 0;
  }
  unavailable_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  unavailable_ = false;
  frequency_ = obtained.freq;
  return true;
}

bool BellTone::Ring(std::uint64_t now) {
  if (!Open()) {
    return false;
  }
  const std::vector<Sint16> tone = Tone(frequency_);
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
  SDL_PauseAudioDevice(device_, 0);
  endsAt_ = now + kDurationMs + kDrainMs;
  return true;
}

void BellTone::Settle(std::uint64_t now) {
  if (endsAt_ != 0 && now >= endsAt_) {
    SDL_PauseAudioDevice(device_, 1);
    endsAt_ = 0;
  }
}

}  // namespace quadrell
