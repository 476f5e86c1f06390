#include "sdl/window_icons.h"

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <vector>

#include "vga/app_icon.h"
// Last: they bring X.h, which makes names such as CursorShape into macros.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace quadrell {
namespace {

constexpr int kSdlIconSize = 48;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// A function of the Xlib that SDL has loaded, never a second copy.
template <typename Function>
Function XlibFunction(void* xlib, const char* name) {
  void* const found = dlsym(xlib, name);
  Function function = nullptr;
  std::memcpy(&function, &found, sizeof(function));
  return function;
}

// _NET_WM_ICON: for each size its width, its height, then its dots as
// ARGB, each in a long, as Xlib passes 32-bit properties.
std::vector<unsigned long> NetWmIcon() {
  std::vector<unsigned long> data;
  for (const int size : kIconSizes) {
    const Picture icon = DrawIcon(size);
    data.push_back(static_cast<unsigned long>(size));
    data.push_back(static_cast<unsigned long>(size));
    for (const std::uint32_t pixel : icon.pixels) {
      data.push_back(0xFF000000UL | pixel);
    }
  }
  return data;
}

void SetX11Icons(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) {
    return;
  }
  const auto internAtom = XlibFunction<decltype(&XInternAtom)>(xlib, "XInternAtom");
  const auto changeProperty = XlibFunction<decltype(&XChangeProperty)>(xlib, "XChangeProperty");
  const auto flush = XlibFunction<decltype(&XFlush)>(xlib, "XFlush");
  if (internAtom != nullptr && changeProperty != nullptr && flush != nullptr) {
    Display* const display = info.info.x11.display;
    const std::vector<unsigned long> data = NetWmIcon();
    changeProperty(display, info.info.x11.window, internAtom(display, "_NET_WM_ICON", False),
                   XA_CARDINAL, 32, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(data.data()),
                   static_cast<int>(data.size()));
    flush(display);
  }
  dlclose(xlib);
}

}  // namespace

void SetWindowIcons(SDL_Window* window) {
  Picture icon = DrawIcon(kSdlIconSize);
  const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      icon.pixels.data(), icon.width, icon.height, 32,
      icon.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_RGB888));
  if (surface) {
    SDL_SetWindowIcon(window, surface.get());
  }
  SetX11Icons(window);
}

}  // namespace quadrell
