#include "sdl/lost_display.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/endings.h"
// Last: its X.h makes names such as CursorShape into macros.
#include <X11/Xlib.h>

namespace quadrell {
namespace {

using SetHandler = decltype(&XSetIOErrorHandler);

// The line of the one watch the handler ends with.
std::atomic<const std::string*> lostLine{nullptr};

SetHandler FindSetHandler(void* xlib) {
  void* const found = dlsym(xlib, "XSetIOErrorHandler");
  SetHandler set = nullptr;
  std::memcpy(&set, &found, sizeof(set));
  return set;
}

[[noreturn]] int OnLost(Display* /*display*/) {
  if (const std::string* const line = lostLine) {
    const ssize_t written = write(STDERR_FILENO, line->data(), line->size());
    static_cast<void>(written);
  }
  _exit(kClosedStatus);
}

}  // namespace

LostDisplay::LostDisplay(std::string line) : line_(std::move(line) + "\n") {
  const char* const driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") {
    return;
  }
  // The copy SDL has loaded, never a second one.
  void* const xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) {
    return;
  }
  const SetHandler set = FindSetHandler(xlib);
  if (set == nullptr) {
    dlclose(xlib);
    return;
  }
  lostLine = &line_;
  previous_ = reinterpret_cast<AnyFunction>(set(OnLost));
  xlib_ = xlib;
}

LostDisplay::~LostDisplay() {
  if (xlib_ != nullptr) {
    FindSetHandler(xlib_)(reinterpret_cast<XIOErrorHandler>(previous_));
    lostLine = nullptr;
    dlclose(xlib_);
  }
}

}  // namespace quadrell
