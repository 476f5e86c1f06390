/*
 * Sets the SDL hints for a run without display or sound, and builds each input event from a zeroed
 * SDL_Event that SDL_PushEvent copies into the queue.
 */
#include "tests/sdl/offscreen_window.h"

#include <algorithm>

namespace quadrell::test {

void UseOffscreenWindow() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
}

void PushText(std::string_view text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // One byte is held back so that the zeroed event still ends the text; a longer text is cut.
  const std::size_t length = std::min(text.size(), sizeof(event.text.text) - 1);
  std::copy_n(text.begin(), length, event.text.text);
  SDL_PushEvent(&event);
}

// Queues the key going down and nothing else: no release follows, and a letter's text needs its
// own PushText.
void PushPress(SDL_Keycode key, Uint16 modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void PushButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void PushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 event) {
  SDL_Event pushed{};
  pushed.type = SDL_WINDOWEVENT;
  pushed.window.event = event;
  SDL_PushEvent(&pushed);
}

}  // namespace quadrell::test
