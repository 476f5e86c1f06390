// Key-to-pixel of a window on an X server: presses a key through XTest and
// times until the pixels of one area of the window change, then takes the
// character away with BackSpace and waits for the area to come back. Prints
// the median and the slowest of the presses, in milliseconds.
//   window_key_to_pixel_probe WINDOW-ID X Y WIDTH HEIGHT PRESSES
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Area {
  Window window;
  int x, y, width, height;
};

std::vector<unsigned long> Pixels(Display* display, const Area& area) {
  XImage* image = XGetImage(display, area.window, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  if (image == nullptr) {
    return pixels;
  }
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      pixels.push_back(XGetPixel(image, x, y));
    }
  }
  XDestroyImage(image);
  return pixels;
}

void Press(Display* display, KeySym symbol) {
  const KeyCode code = XKeysymToKeycode(display, symbol);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

// Milliseconds until the area is no longer `before` (or becomes `wanted`).
double Until(Display* display, const Area& area, const std::vector<unsigned long>& reference,
             bool toChange, Clock::time_point start) {
  for (;;) {
    const bool same = Pixels(display, area) == reference;
    if (same != toChange) {
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    if (Clock::now() - start > std::chrono::seconds(2)) {
      return -1;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s WINDOW-ID X Y WIDTH HEIGHT PRESSES\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const Area area{static_cast<Window>(std::strtoul(argv[1], nullptr, 0)), std::atoi(argv[2]),
                  std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
  const int presses = std::atoi(argv[6]);
  std::vector<double> times;
  for (int i = 0; i < presses; ++i) {
    const std::vector<unsigned long> before = Pixels(display, area);
    const Clock::time_point start = Clock::now();
    Press(display, XK_1);
    const double shown = Until(display, area, before, true, start);
    if (shown < 0) {
      std::fprintf(stderr, "the key did not show within 2 s\n");
      return 1;
    }
    times.push_back(shown);
    Press(display, XK_BackSpace);
    Until(display, area, before, false, Clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  std::sort(times.begin(), times.end());
  std::printf("%.1f ms median, %.1f ms slowest of %d presses\n", times[times.size() / 2],
              times.back(), presses);
  XCloseDisplay(display);
  return 0;
}
