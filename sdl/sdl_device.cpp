#include "sdl/sdl_device.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "sdl/window_keys.h"

namespace quadrell {
namespace {

bool Held(Uint16 modifiers, Uint16 mask) {
  return (modifiers & mask) != 0;
}

}  // namespace

SdlDevice::SdlDevice() : lostDisplay_(std::string(kTraits.program) + ": the display was lost") {}

std::optional<Stop> SdlDevice::Present(const Frame& frame) {
  if (!painted_ || !PaintsAlike(frame, *painted_)) {
    PaintFrame(frame, picture_);
    window_.Take(picture_);
    painted_ = frame;
    stale_ = true;
  }
  PresentIfStale();
  return std::nullopt;
}

Input SdlDevice::Wait(std::optional<std::chrono::milliseconds> timeout) {
  std::optional<Deadline> deadline;
  if (timeout) {
    deadline = std::chrono::steady_clock::now() + *timeout;
  }
  Input input;
  for (;;) {
    SDL_Event event;
    if (WaitForEvent(event, deadline)) {
      Take(event, input);
    }
    TakePending(input);
    bell_.Settle(SDL_GetTicks64());
    PresentIfStale();
    if (!input.keys.empty() || input.stop ||
        (deadline && std::chrono::steady_clock::now() >= *deadline)) {
      return input;
    }
  }
}

std::optional<Stop> SdlDevice::Discard() {
  Input dropped;
  TakePending(dropped);
  PresentIfStale();
  return dropped.stop;
}

void SdlDevice::Ring() {
  bell_.Ring(SDL_GetTicks64());
}

void SdlDevice::Take(const SDL_Event& event, Input& input) {
  const bool swallowText = swallowText_;
  swallowText_ = false;
  switch (event.type) {
    case SDL_QUIT:
      // SDL's quit is also how SIGINT and SIGTERM arrive; a signal ends the
      // run at once, whatever else came.
      if (const int signal = quitSignals_.received(); signal != 0) {
        input.stop = Stop{.cause = Stop::Cause::kSignal, .signal = signal, .detail = {}};
      } else if (!input.stop) {
        input.stop = Stop{.cause = Stop::Cause::kClosed, .signal = 0, .detail = {}};
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE && !input.stop) {
        input.stop = Stop{.cause = Stop::Cause::kClosed, .signal = 0, .detail = {}};
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        stale_ = true;
      }
      break;
    case SDL_KEYDOWN:
      TakePress(event.key, input);
      break;
    case SDL_TEXTINPUT:
      if (!swallowText) {
        const std::vector<Key> keys = KeysOfText(event.text.text);
        input.keys.insert(input.keys.end(), keys.begin(), keys.end());
      }
      break;
    default:
      break;
  }
}

// Alt-Enter and Alt-A belong to the window (full screen, the 4:3 aspect);
// every other press goes to the program.
void SdlDevice::TakePress(const SDL_KeyboardEvent& press, Input& input) {
  const Uint16 modifiers = press.keysym.mod;
  if (Held(modifiers, KMOD_ALT) && !Held(modifiers, KMOD_CTRL)) {
    if (press.keysym.sym == SDLK_RETURN) {
      if (press.repeat == 0) {
        window_.ToggleFullScreen();
        stale_ = true;
      }
      return;
    }
    if (press.keysym.sym == SDLK_a) {
      swallowText_ = true;
      if (press.repeat == 0) {
        window_.ToggleAspect();
        stale_ = true;
      }
      return;
    }
  }
  if (const std::optional<Key> key = KeyOfPress(press.keysym.sym, modifiers)) {
    input.keys.push_back(*key);
  }
}

void SdlDevice::TakePending(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    Take(event, input);
  }
}

// Waits until an event comes, `deadline` passes or the bell's tone has
// played; true when an event came. SDL counts its timeout in whole ticks
// of a millisecond and may end it up to one early: the wait asks for one
// more, so that it lasts the whole timeout (the blink's next phase is due
// only then).
bool SdlDevice::WaitForEvent(SDL_Event& event, std::optional<Deadline> deadline) {
  std::optional<std::int64_t> wait;
  if (deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    wait = std::max<std::int64_t>(0, left.count()) + 1;
  }
  if (const std::uint64_t bellEnd = bell_.EndsAt(); bellEnd != 0) {
    const std::uint64_t now = SDL_GetTicks64();
    const auto untilEnd = static_cast<std::int64_t>(bellEnd > now ? bellEnd - now : 0);
    wait = std::min(wait.value_or(untilEnd), untilEnd);
  }
  if (!wait) {
    return SDL_WaitEvent(&event) != 0;
  }
  return SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::int64_t>(*wait, INT_MAX))) !=
         0;
}

void SdlDevice::PresentIfStale() {
  if (stale_ && painted_) {
    window_.Present();
    ++presents_;
    stale_ = false;
  }
}

}  // namespace quadrell
