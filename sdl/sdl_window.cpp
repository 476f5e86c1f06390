#include "sdl/sdl_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sdl/window_icons.h"
#include "sdl/window_renderer.h"
#include "vga/picture_scaling.h"

namespace quadrell {
namespace {

constexpr char kTitle[] = "QUADRELL";
// Room left for the window's title bar when the first size is chosen.
constexpr int kTitleBarAllowance = 48;
constexpr int kPitch = kPictureWidth * static_cast<int>(sizeof(std::uint32_t));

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
  renderer_.reset(CreateWindowRenderer(window_.get()));
  if (!renderer_) {
    Unavailable(std::string("no renderer: ") + SDL_GetError());
  }
  // After the renderer: making one may make the platform's window anew,
  // without the size hints and the icon set before.
  KeepWholePicture();
  SetWindowIcons(window_.get());
  // Nearest-neighbour scaling: dots stay sharp at every size.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                   SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight));
  if (!texture_) {
    Unavailable(std::string("no texture for the picture: ") + SDL_GetError());
  }
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
  SDL_StopTextInput();
}

void SdlWindow::Take(const Picture& picture) {
  SDL_UpdateTexture(texture_.get(), nullptr, picture.pixels.data(), kPitch);
}

void SdlWindow::Present() {
  Draw();
  SDL_RenderPresent(renderer_.get());
}

void SdlWindow::ToggleFullScreen() {
  SDL_SetWindowFullscreen(window_.get(),
                          FullScreen(window_.get()) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A window (not full screen) takes the new shape's largest scale, as when
// it opened.
void SdlWindow::ToggleAspect() {
  aspectCorrected_ = !aspectCorrected_;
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

Picture SdlWindow::ReadBack() {
  Draw();
  const SDL_Rect area = Area();
  Picture shown{.width = area.w, .height = area.h, .pixels = {}};
  shown.pixels.resize(static_cast<std::size_t>(area.w) * area.h);
  SDL_RenderReadPixels(renderer_.get(), &area, SDL_PIXELFORMAT_RGB888, shown.pixels.data(),
                       area.w * static_cast<int>(sizeof(std::uint32_t)));
  for (std::uint32_t& pixel : shown.pixels) {
    pixel &= 0xFFFFFF;
  }
  SDL_RenderPresent(renderer_.get());
  return shown;
}

// Mouse events count in the window's points, which a high-density display
// draws with more than one pixel each.
CellSpot SdlWindow::CellAtPoint(int x, int y) const {
  int pointsWide = 0;
  int pointsHigh = 0;
  SDL_GetWindowSize(window_.get(), &pointsWide, &pointsHigh);
  int pixelsWide = 0;
  int pixelsHigh = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &pixelsWide, &pixelsHigh);
  if (pointsWide > 0 && pointsHigh > 0) {
    x = x * pixelsWide / pointsWide;
    y = y * pixelsHigh / pointsHigh;
  }
  const SDL_Rect area = Area();
  return CellAt(x, y, Placement{.x = area.x, .y = area.y, .width = area.w, .height = area.h});
}

void SdlWindow::Draw() {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  const SDL_Rect area = Area();
  SDL_RenderCopy(renderer, texture_.get(), nullptr, &area);
}

// Never smaller than the picture at scale 1, so that it always fits whole.
void SdlWindow::KeepWholePicture() {
  SDL_SetWindowMinimumSize(window_.get(), kPictureWidth, PictureHeight(aspectCorrected_));
}

SDL_Rect SdlWindow::Area() const {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
  const Placement place = PlacePicture(width, height, aspectCorrected_);
  return SDL_Rect{place.x, place.y, place.width, place.height};
}

}  // namespace quadrell
