#include "sdl/sdl_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdl/window_icons.h"

namespace quadrell {
namespace {

constexpr char kTitle[] = "QUADRELL";
// Room left for the window's title bar when the first size is chosen.
constexpr int kTitleBarAllowance = 48;

[[noreturn]] void Unavailable(const std::string& why) {
  throw WindowUnavailable("cannot open a window (" + why + ")");
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when it
// finds no display; they are taken only when asked for by name.
bool ShowsNothing(const char* driver) {
  const std::string_view name = driver != nullptr ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// The largest integer scale that fits the desktop the window stands on.
int DesktopScale(SDL_Window* window, bool aspectCorrected) {
  const int display = window != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    return 1;
  }
  return LargestScale(usable.w, usable.h - kTitleBarAllowance, aspectCorrected);
}

bool FullScreen(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace

VideoSystem::VideoSystem() {
  // A calculator waiting for a key is no reason to keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window's surface is the display's own memory, not a texture of a
  // renderer that SDL would make for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Without a display named, SDL would probe for one (and its libraries
  // talk on standard error) before it falls back to a driver that shows
  // nothing; a driver named in SDL_VIDEODRIVER (a console's kmsdrm) is
  // tried as it is.
  const bool driverNamed = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
  if (!driverNamed && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    SDL_Quit();
    Unavailable("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  if (!driverNamed && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    // Only an X display is named: X11 alone is tried.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    Unavailable(why);
  }
  if (!driverNamed && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    Unavailable("the display cannot be reached");
  }
}

VideoSystem::~VideoSystem() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

SdlWindow::SdlWindow() {
  const int scale = DesktopScale(nullptr, false);
  window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kPictureWidth * scale, kPictureHeight * scale,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) {
    Unavailable(SDL_GetError());
  }
  KeepWholePicture();
  SetWindowIcons(window_.get());
  SDL_Surface* const surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) {
    Unavailable(std::string("no surface to draw in: ") + SDL_GetError());
  }
  if (surface->format->BytesPerPixel != sizeof(std::uint32_t)) {
    Unavailable("the display's dots are not of 32 bits");
  }
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
  SDL_StopTextInput();
}

void SdlWindow::Take(const Picture& picture) {
  const DotArea changed = ChangedArea(picture_, picture);
  if (changed.Empty()) {
    return;
  }
  if (changed_.Empty()) {
    changed_ = changed;
  } else {
    const int x0 = std::min(changed_.x, changed.x);
    const int y0 = std::min(changed_.y, changed.y);
    const int x1 = std::max(changed_.x + changed_.width, changed.x + changed.width);
    const int y1 = std::max(changed_.y + changed_.height, changed.y + changed.height);
    changed_ = DotArea{.x = x0, .y = y0, .width = x1 - x0, .height = y1 - y0};
  }
  picture_ = picture;
}

// Our dots are 0xRRGGBB, the surface's own order on every common display;
// another order of 32 bits gets each dot mapped.
void SdlWindow::Present() {
  SDL_Surface* const surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr || picture_.pixels.empty()) {
    return;
  }
  const bool whole = whole_ || surface != drawnSurface_;
  const Placement place = Place(surface->w, surface->h);
  const DotArea part =
      whole ? DotArea{.x = 0, .y = 0, .width = picture_.width, .height = picture_.height}
            : changed_;
  const SDL_PixelFormat* format = surface->format;
  const bool sameOrder =
      format->format == SDL_PIXELFORMAT_RGB888 || format->format == SDL_PIXELFORMAT_ARGB8888;
  Picture mapped;
  const Picture* source = &picture_;
  if (!sameOrder) {
    mapped = picture_;
    for (std::uint32_t& dot : mapped.pixels) {
      dot = SDL_MapRGB(format, (dot >> 16) & 0xFF, (dot >> 8) & 0xFF, dot & 0xFF);
    }
    source = &mapped;
  }
  SDL_LockSurface(surface);
  const DotOutput out{.dots = static_cast<std::uint32_t*>(surface->pixels),
                      .width = surface->w,
                      .height = surface->h,
                      .pitch = surface->pitch / static_cast<int>(sizeof(std::uint32_t))};
  const DotArea drawn = DrawScaled(*source, place, part, out);
  SDL_UnlockSurface(surface);
  if (whole) {
    // The margin in the border's colour, around the picture.
    const Uint32 border = SDL_MapRGB(format, 0, 0, 0);
    const SDL_Rect margins[] = {
        {0, 0, surface->w, place.y},
        {0, place.y + place.height, surface->w, surface->h - place.y - place.height},
        {0, place.y, place.x, place.height},
        {place.x + place.width, place.y, surface->w - place.x - place.width, place.height},
    };
    for (const SDL_Rect& margin : margins) {
      if (margin.w > 0 && margin.h > 0) {
        SDL_FillRect(surface, &margin, border);
      }
    }
    SDL_UpdateWindowSurface(window_.get());
  } else if (!drawn.Empty()) {
    const SDL_Rect rect{drawn.x, drawn.y, drawn.width, drawn.height};
    SDL_UpdateWindowSurfaceRects(window_.get(), &rect, 1);
  }
  drawnSurface_ = surface;
  whole_ = false;
  changed_ = {};
}

void SdlWindow::ToggleFullScreen() {
  SDL_SetWindowFullscreen(window_.get(),
                          FullScreen(window_.get()) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  whole_ = true;
}

// A window (not full screen) takes the new shape's largest scale, as when
// it opened.
void SdlWindow::ToggleAspect() {
  aspectCorrected_ = !aspectCorrected_;
  whole_ = true;
  KeepWholePicture();
  if (!FullScreen(window_.get())) {
    const int scale = DesktopScale(window_.get(), aspectCorrected_);
    SDL_SetWindowSize(window_.get(), kPictureWidth * scale,
                      PictureHeight(aspectCorrected_) * scale);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
}

// What was drawn so far and what changed since, without drawing it all
// again: so the partial draws are what is read.
Picture SdlWindow::ReadBack() {
  Present();
  SDL_Surface* const surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) {
    return {};
  }
  const Placement place = Place(surface->w, surface->h);
  Picture shown{.width = place.width, .height = place.height, .pixels = {}};
  shown.pixels.reserve(static_cast<std::size_t>(place.width) * place.height);
  SDL_LockSurface(surface);
  for (int y = place.y; y < place.y + place.height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = place.x; x < place.x + place.width; ++x) {
      Uint8 r = 0;
      Uint8 g = 0;
      Uint8 b = 0;
      SDL_GetRGB(row[x], surface->format, &r, &g, &b);
      shown.pixels.push_back((std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
    }
  }
  SDL_UnlockSurface(surface);
  return shown;
}

// Mouse events count in the window's points, which a high-density display
// draws with more than one dot each.
CellSpot SdlWindow::CellAtPoint(int x, int y) const {
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(window_.get(), &pointsWide, &pointsHigh);
  int dotsWide = 0;
  int dotsHigh = 0;
  SDL_GetWindowSizeInPixels(window_.get(), &dotsWide, &dotsHigh);
  if (pointsWide > 0 && pointsHigh > 0) {
    x = x * dotsWide / pointsWide;
    y = y * dotsHigh / pointsHigh;
  }
  return CellAt(x, y, Place(dotsWide, dotsHigh));
}

// Never smaller than the picture at scale 1, so that it always fits whole.
void SdlWindow::KeepWholePicture() {
  SDL_SetWindowMinimumSize(window_.get(), kPictureWidth, PictureHeight(aspectCorrected_));
}

Placement SdlWindow::Place(int width, int height) const {
  return PlacePicture(width, height, aspectCorrected_);
}

}  // namespace quadrell
