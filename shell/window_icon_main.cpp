// Draws the program's icon, run at build time: at 512 dots, the title
// screen's title box with its shadow, as the window shows it, on the
// screen's cyan; at the smaller sizes of the icon theme, the icon drawn
// for that size.
#include <cstdio>
#include <string>
#include <string_view>

#include "console/memory_console.h"
#include "console/text_screen.h"
#include "screens/title_screen.h"
#include "vga/app_icon.h"
#include "vga/png_file.h"
#include "vga/screen_picture.h"
#include "vga/text_palette.h"

namespace {

// The title box stands on rows 4-7 and columns 20-62 once the footer has
// scrolled the screen; its shadow reaches row 8 and column 64.
constexpr int kFirstRow = 4;
constexpr int kLastRow = 8;
constexpr int kFirstColumn = 19;
constexpr int kLastColumn = 65;
constexpr int kCyan = 3;

quadrell::Picture TitleBox() {
  quadrell::MemoryConsole device;
  quadrell::TextScreen screen(device);
  quadrell::Console console{device, screen};
  // The title screen stands, waiting for ENTER.
  quadrell::RunUntilWaiting(console, quadrell::TitleScreen);
  quadrell::Frame frame;
  frame.cells = device.cells();
  const quadrell::Picture whole = quadrell::PaintFrame(frame);
  return quadrell::CropPicture(whole, (kFirstColumn - 1) * quadrell::kCellWidth,
                               (kFirstRow - 1) * quadrell::kCellHeight,
                               (kLastColumn - kFirstColumn + 1) * quadrell::kCellWidth,
                               (kLastRow - kFirstRow + 1) * quadrell::kCellHeight);
}

// The icon's side: a size the desktops' icon themes know, and the box of
// 423 dots drawn dot for dot inside it.
constexpr int kIconSize = 512;

// The box in the middle of a square of the screen's background.
quadrell::Picture Square(const quadrell::Picture& box) {
  quadrell::Picture icon{.width = kIconSize, .height = kIconSize, .pixels = {}};
  icon.pixels.assign(static_cast<std::size_t>(icon.width) * icon.height,
                     quadrell::kTextPalette[kCyan]);
  const int left = (icon.width - box.width) / 2;
  const int top = (icon.height - box.height) / 2;
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      icon.pixels[(top + y) * icon.width + left + x] = box.At(x, y);
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: window_icon OUTPUT.png [SIZE]\n");
    return 2;
  }
  quadrell::Picture icon;
  if (argc == 3) {
    const std::string_view wanted = argv[2];
    for (const int size : quadrell::kIconSizes) {
      if (wanted == std::to_string(size)) {
        icon = quadrell::DrawIcon(size);
      }
    }
    if (icon.width == 0) {
      std::fprintf(stderr, "window_icon: no icon of size %s\n", argv[2]);
      return 2;
    }
  } else {
    icon = Square(TitleBox());
  }
  if (!quadrell::WritePng(argv[1], icon)) {
    std::fprintf(stderr, "window_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
