// The renderer of the window. SDL's first choice is the graphics card's;
// where OpenGL is only a rasteriser on the processor (a virtual machine, a
// remote desktop, a server without a card), SDL's own software renderer
// draws the one picture this window needs for a fraction of the CPU and
// without waking a thread per core at every blink. A renderer named in
// SDL_RENDER_DRIVER is used as it is.
#pragma once

#include <SDL.h>

namespace quadrell {

SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

}  // namespace quadrell
