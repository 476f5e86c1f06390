#include "sdl/window_renderer.h"

#include <array>
#include <cstring>
#include <string_view>

namespace quadrell {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;
constexpr std::array<std::string_view, 3> kProcessorRasterisers = {"llvmpipe", "softpipe",
                                                                   "Software Rasterizer"};

// True when `renderer` is OpenGL drawn by the processor. The renderer's
// context is the current one right after it was made.
bool RasterisesOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::string_view(info.name).substr(0, 6) != "opengl") {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned);
  void* const address = SDL_GL_GetProcAddress("glGetString");
  if (address == nullptr) {
    return false;
  }
  GetString getString = nullptr;
  std::memcpy(&getString, &address, sizeof(getString));
  const unsigned char* const name = getString(kGlRenderer);
  if (name == nullptr) {
    return false;
  }
  const std::string_view rasteriser(reinterpret_cast<const char*>(name));
  for (const std::string_view known : kProcessorRasterisers) {
    if (rasteriser.find(known) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr ||
      !RasterisesOnTheProcessor(renderer)) {
    return renderer;
  }
  SDL_DestroyRenderer(renderer);
  // The window's surface drawn straight to the display, not through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return software != nullptr ? software : SDL_CreateRenderer(window, -1, 0);
}

}  // namespace quadrell
