// Draws the README's pictures of the program as the window shows them: the
// main menu, and the PEAK-from-RMS screen with its result for 120. Run by
// `make screenshots`; no display is needed.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "console/memory_console.h"
#include "console/text_screen.h"
#include "screens/conversions.h"
#include "screens/main_menu.h"
#include "vga/png_file.h"
#include "vga/screen_picture.h"

namespace {

// Runs `screen` with `keys` typed until it waits for more, and paints it
// with the cursor where it waits.
quadrell::Picture PictureOf(const std::function<void(quadrell::Console&)>& screen,
                            std::string_view keys) {
  quadrell::MemoryConsole device;
  quadrell::TextScreen text(device);
  quadrell::Console console{device, text};
  device.Type(keys);
  quadrell::RunUntilWaiting(console, screen);
  // Both blink phases showing, whatever the clock said at the last frame.
  quadrell::Frame frame = device.frame();
  frame.blink = {};
  return quadrell::PaintFrame(frame);
}

bool Write(const std::string& path, const quadrell::Picture& picture) {
  if (!quadrell::WritePng(path, picture)) {
    std::fprintf(stderr, "window_screenshots: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_screenshots FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool written =
      Write(folder + "/main-menu.png",
            PictureOf([](quadrell::Console& console) { quadrell::MainMenu(console); }, "")) &&
      Write(folder + "/peak-from-rms-result.png", PictureOf(quadrell::PeakFromRmsScreen, "120\r"));
  return written ? 0 : 1;
}
