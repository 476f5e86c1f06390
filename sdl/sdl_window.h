// The window that shows the screen's picture, on SDL2's video system: opened
// at the largest integer scale the desktop holds, the picture drawn centred
// at the largest integer scale of the window's size, on the text mode's
// black border. It draws into the window's own surface, without OpenGL and
// its threads: after a change only the dots that changed, scaled, go to
// the display, so a blinking cursor costs the same at every size. Opening
// it takes SDL's video system; closing it gives the system back.
#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>

#include "sdl/cell_selection.h"
#include "vga/picture_scaling.h"
#include "vga/screen_picture.h"

namespace quadrell {

// The window could not be opened (no display, no surface to draw in).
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
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // The picture to draw from now on.
  void Take(const Picture& picture);
  // The window needs all of its dots again (exposed, resized).
  void Invalidate() { whole_ = true; }
  // Draws what changed into the window and shows it.
  void Present();
  void ToggleFullScreen();
  // Stretches the picture to the 4:3 of the VGA monitor, or back.
  void ToggleAspect();
  // The picture as the window shows it now, read back from its surface.
  Picture ReadBack();
  // The cell under a point of the window, as mouse events give it.
  CellSpot CellAtPoint(int x, int y) const;

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  void KeepWholePicture();
  // Where the picture stands in a surface of that size.
  Placement Place(int width, int height) const;

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  // The picture to show, and the part of it not yet drawn.
  Picture picture_;
  DotArea changed_;
  bool whole_ = true;
  // The surface drawn last; a new one (after a resize) is drawn whole.
  SDL_Surface* drawnSurface_ = nullptr;
  bool aspectCorrected_ = false;
};

}  // namespace quadrell
