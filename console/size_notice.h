// The screen is 80x25 cells: what a device shows in its place while its
// window is smaller than that.
#pragma once

#include <string>

namespace quadrell {

struct ConsoleSize {
  int columns = 0;
  int rows = 0;
};

bool HoldsScreen(ConsoleSize size);

// The line that stands in for the screen, cut to the window's width.
std::string SizeNotice(ConsoleSize size);

}  // namespace quadrell
