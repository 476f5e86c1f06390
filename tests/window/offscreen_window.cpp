/*
 * Sets up SDL to run without a display or sound card, copies a memory console's screen into a
 * window, and feeds SDL's event queue. Pushed events stay queued until the window reads them, so
 * tests can queue a whole session beforehand.
 */
#include "tests/window/offscreen_window.h"

#include <algorithm>

namespace quadrell::test {

void UseOffscreenWindow() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
}

void ShowCells(WindowConsole& window, const MemoryConsole& memory) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      window.PutCell(row, column, memory.At(row, column));
    }
  }
  window.SetCursor(memory.cursorRow(), memory.cursorColumn(), memory.cursorShape());
}

void PushText(std::string_view text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // Text longer than the event's fixed buffer is cut. The byte kept free stays zero from the
  // initialiser and ends the string.
  const std::size_t length = std::min(text.size(), sizeof(event.text.text) - 1);
  std::copy_n(text.begin(), length, event.text.text);
  SDL_PushEvent(&event);
}

void PushPress(SDL_Keycode key, Uint16 modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  SDL_PushEvent(&event);
}

void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace quadrell::test
