// The window device on SDL's offscreen video driver with the software
// renderer: no display needed, and the frame can be read back.
#pragma once

#include <SDL.h>

#include <string_view>

#include "console/memory_console.h"
#include "window/window_console.h"

namespace quadrell::test {

// Chooses the offscreen driver, the software renderer and silent audio;
// call before a WindowConsole is made (SDL forgets hints when it quits).
void UseOffscreenWindow();

// Shows on `window` what `memory` holds: every cell and the cursor.
void ShowCells(WindowConsole& window, const MemoryConsole& memory);

// Queues events as the window system would send them.
void PushText(std::string_view text);
void PushPress(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
void PushQuit();

}  // namespace quadrell::test
