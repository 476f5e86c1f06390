#include "sdl/bell_tone.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <utility>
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

// ALSA's library reports every device it cannot open on standard error;
// the missing device is the bell's business, told by the visual bell.
extern "C" void Quiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                      const char* /*format*/, ...) {}

void QuietenAlsa() {
  // The copy SDL has loaded, if it has; never a second one.
  void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (alsa == nullptr) {
    return;
  }
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* const found = dlsym(alsa, "snd_lib_error_set_handler");
  SetHandler set = nullptr;
  std::memcpy(&set, &found, sizeof(set));
  if (set != nullptr) {
    set(Quiet);
  }
  dlclose(alsa);
}

}  // namespace

BellTone::BellTone(std::function<void()> wake) : wake_(std::move(wake)) {}

BellTone::~BellTone() {
  if (opener_.joinable()) {
    opener_.join();
  }
  Close();
  if (audioStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// On the opening thread.
void BellTone::Open() {
  if (!audioStarted_) {
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    QuietenAlsa();
  }
  if (audioStarted_) {
    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    frequency_ = obtained.freq;
  }
  opened_.store(true, std::memory_order_release);
  wake_();
}

bool BellTone::Ring(std::uint64_t now) {
  switch (state_) {
    case State::kUnavailable:
      return false;
    case State::kOpen:
      Play(now);
      return true;
    case State::kClosed:
      state_ = State::kOpening;
      opened_ = false;
      opener_ = std::thread([this] { Open(); });
      [[fallthrough]];
    case State::kOpening:
      waiting_ = true;
      askedAt_ = now;
      return true;
  }
  return true;
}

bool BellTone::Settle(std::uint64_t now) {
  bool missed = false;
  if (state_ == State::kOpening && opened_.load(std::memory_order_acquire)) {
    opener_.join();
    state_ = device_ != 0 ? State::kOpen : State::kUnavailable;
    // A tone that would already be over is not played late.
    if (waiting_ && state_ == State::kOpen && now < askedAt_ + kDurationMs) {
      Play(now);
    }
    missed = waiting_ && state_ == State::kUnavailable;
    waiting_ = false;
    if (state_ == State::kOpen && endsAt_ == 0) {
      Close();
    }
  }
  if (endsAt_ != 0 && now >= endsAt_) {
    endsAt_ = 0;
    Close();
  }
  return missed;
}

void BellTone::Play(std::uint64_t now) {
  const std::vector<Sint16> tone = Tone(frequency_);
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(Sint16)));
  SDL_PauseAudioDevice(device_, 0);
  endsAt_ = now + kDurationMs + kDrainMs;
}

// The device and its thread go until the next bell.
void BellTone::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (state_ == State::kOpen) {
    state_ = State::kClosed;
  }
}

}  // namespace quadrell
