// The window that shows the screen's picture, on SDL2's video system: opened
// at the largest integer scale the desktop holds, the picture kept in one
// texture and drawn centred on black at the largest integer scale of the
// window's size. Opening it takes SDL's video system; closing it gives the
// system back.
#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>

#include "sdl/cell_selection.h"
#include "vga/screen_picture.h"

namespace quadrell {

// The window could not be opened (no display, no renderer).
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SDL's video system (and with it its events) for as long as it lives.
class VideoSystem {
 public:
  VideoSystem();
  ~VideoSystem();
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;
};

class SdlWindow {
 public:
  // Throws WindowUnavailable. Needs the video system.
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The picture to draw from now on.
  void Take(const Picture& picture);
  // Draws the picture into the window and shows it.
  void Present();
  void ToggleFullScreen();
  // Stretches the picture to the 4:3 of the VGA monitor, or back.
  void ToggleAspect();
  // The picture as the window shows it now, read back from the renderer.
  Picture ReadBack();
  // The cell under a point of the window, as mouse events give it.
  CellSpot CellAtPoint(int x, int y) const;

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  void Draw();
  void KeepWholePicture();
  SDL_Rect Area() const;

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
  bool aspectCorrected_ = false;
};

}  // namespace quadrell
