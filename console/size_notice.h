// The screen is 80x25 cells: what a device shows in its place while its
// window is smaller than that.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quadrell {

struct ConsoleSize {
  int columns = 0;
  int rows = 0;
};

bool HoldsScreen(ConsoleSize size);

// The notice that stands in for the screen, as the rows to draw from the
// top-left corner: none wider than the window and no more of them than it
// has rows. It always says that 80 x 25 is needed and how large the window
// is now, in as many words as fit (any window of 20 columns or more holds
// the shortest form).
// `place` is what the user calls the thing that shows the screen.
std::vector<std::string> SizeNoticeLines(ConsoleSize size, std::string_view place = "terminal");

}  // namespace quadrell
