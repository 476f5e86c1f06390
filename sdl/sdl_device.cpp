#include "sdl/sdl_device.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "sdl/window_keys.h"

namespace quadrell {
namespace {

// Long enough for one frame to be seen at any refresh rate.
constexpr std::uint64_t kFlashMs = 100;

// The bell's opening thread wakes the wait with an event of no meaning.
void WakeTheWait() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

}  // namespace

SdlDevice::SdlDevice()
    : lostDisplay_(std::string(kTraits.program) + ": the display was lost"), bell_(WakeTheWait) {}

std::optional<Stop> SdlDevice::Present(const Frame& frame) {
  if (!painted_ || !PaintsAlike(frame, *painted_)) {
    painted_ = frame;
    Repaint();
  }
  PresentIfStale();
  return std::nullopt;
}

// The picture of the last frame, with what the window shows over it: the
// selection, the visual bell.
void SdlDevice::Repaint() {
  // Unseen, the picture waits for the window to show again.
  if (!painted_ || unseen_) {
    return;
  }
  PaintFrame(*painted_, picture_);
  if (selection_) {
    InvertCells(picture_, *selection_);
  }
  if (flashEndsAt_ != 0) {
    for (std::uint32_t& pixel : picture_.pixels) {
      pixel ^= 0xFFFFFF;
    }
  }
  window_.Take(picture_);
  stale_ = true;
}

std::string SdlDevice::SelectionText() const {
  return selection_ && painted_ ? SelectedText(painted_->cells, *selection_) : std::string();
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
    const std::uint64_t now = SDL_GetTicks64();
    if (bell_.Settle(now)) {
      Flash(now);
    }
    if (flashEndsAt_ != 0 && now >= flashEndsAt_) {
      flashEndsAt_ = 0;
      Repaint();
    }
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
  const std::uint64_t now = SDL_GetTicks64();
  if (!bell_.Ring(now)) {
    Flash(now);
  }
}

// The visual bell: one frame in inverse colours.
void SdlDevice::Flash(std::uint64_t now) {
  if (flashEndsAt_ == 0) {
    flashEndsAt_ = now + kFlashMs;
    ++flashes_;
    Repaint();
    PresentIfStale();
  }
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
        window_.Invalidate();
        stale_ = true;
      } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                 event.window.event == SDL_WINDOWEVENT_HIDDEN) {
        unseen_ = true;
      } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                 event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
        if (unseen_) {
          unseen_ = false;
          Repaint();
        }
        window_.Invalidate();
        stale_ = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      TakeMouse(event, input);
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

// The window's own shortcuts act on the window; every other press goes to
// the program.
void SdlDevice::TakePress(const SDL_KeyboardEvent& press, Input& input) {
  switch (ShortcutOfPress(press.keysym)) {
    case WindowShortcut::kFullScreen:
      if (press.repeat == 0) {
        window_.ToggleFullScreen();
        stale_ = true;
      }
      return;
    case WindowShortcut::kAspect:
      swallowText_ = true;
      if (press.repeat == 0) {
        window_.ToggleAspect();
        stale_ = true;
      }
      return;
    // With Ctrl, or on Insert, no text event follows the press.
    case WindowShortcut::kCopy:
      if (press.repeat == 0 && selection_) {
        SDL_SetClipboardText(SelectionText().c_str());
      }
      return;
    case WindowShortcut::kPasteClipboard:
      if (press.repeat == 0) {
        Paste(SDL_GetClipboardText(), input);
      }
      return;
    case WindowShortcut::kNone:
      break;
  }
  if (const std::optional<Key> key = KeyOfPress(press.keysym)) {
    input.keys.push_back(*key);
  }
}

void SdlDevice::Paste(char* text, Input& input) {
  if (text == nullptr) {
    return;
  }
  const std::vector<Key> keys = KeysOfPaste(text);
  SDL_free(text);
  input.keys.insert(input.keys.end(), keys.begin(), keys.end());
}

// The left button drags a selection, which goes to the primary selection
// when let go; a click without a drag clears it. The middle button pastes
// the primary selection.
void SdlDevice::TakeMouse(const SDL_Event& event, Input& input) {
  if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_MIDDLE) {
    Paste(SDL_GetPrimarySelectionText(), input);
    return;
  }
  const bool left =
      event.type == SDL_MOUSEMOTION ? selecting_ : event.button.button == SDL_BUTTON_LEFT;
  if (!left) {
    return;
  }
  const int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
  const int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
  const CellSpot spot = window_.CellAtPoint(x, y);
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    selecting_ = true;
    selection_.reset();
    selection_ = CellSelection{.anchor = spot, .end = spot};
    dragged_ = false;
  } else if (event.type == SDL_MOUSEMOTION) {
    if (spot != selection_->end) {
      selection_->end = spot;
      dragged_ = true;
    }
  } else {
    selecting_ = false;
    if (!dragged_) {
      selection_.reset();
    } else {
      SDL_SetPrimarySelectionText(SelectionText().c_str());
    }
  }
  Repaint();
}

void SdlDevice::TakePending(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    Take(event, input);
  }
}

// Waits until an event comes, `deadline` passes or the bell has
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
  // The tone's end and the visual bell's end wake the wait too.
  for (const std::uint64_t end : {bell_.EndsAt(), flashEndsAt_}) {
    if (end != 0) {
      const std::uint64_t now = SDL_GetTicks64();
      const auto untilEnd = static_cast<std::int64_t>(end > now ? end - now : 0);
      wait = std::min(wait.value_or(untilEnd), untilEnd);
    }
  }
  if (!wait) {
    return SDL_WaitEvent(&event) != 0;
  }
  return SDL_WaitEventTimeout(&event, static_cast<int>(std::min<std::int64_t>(*wait, INT_MAX))) !=
         0;
}

void SdlDevice::PresentIfStale() {
  if (stale_ && painted_ && !unseen_) {
    window_.Present();
    ++presents_;
    stale_ = false;
  }
}

}  // namespace quadrell
