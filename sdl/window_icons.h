// The window's icon at every size it is drawn for, so that a title bar, a
// task bar and a dock each take the size they show instead of scaling one.
#pragma once

#include <SDL.h>

namespace quadrell {

// On X11 all the sizes go into the window's _NET_WM_ICON; elsewhere SDL
// sets the one size it can.
void SetWindowIcons(SDL_Window* window);

}  // namespace quadrell
