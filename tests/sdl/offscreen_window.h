// The window device on SDL's offscreen video driver: no display needed, and
// the frame can be read back from the window's surface. The events a
// window system would send are queued by hand.
#pragma once

#include <SDL.h>

#include <string_view>

namespace quadrell::test {

// Chooses the offscreen driver and silent audio;
// call before an SdlDevice is made (SDL forgets hints when it quits).
void UseOffscreenWindow();

void PushText(std::string_view text);
void PushPress(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
// A button pressed or let go, or the pointer moved, at a point of the
// window.
void PushButton(Uint32 type, Uint8 button, int x, int y);
void PushMotion(int x, int y);
// What the close button sends.
void PushQuit();
// A window event such as SDL_WINDOWEVENT_EXPOSED.
void PushWindowEvent(Uint8 event);

}  // namespace quadrell::test
