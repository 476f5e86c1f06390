// The size of the terminal the screen is drawn on, and the notice shown in
// place of the screen while the terminal is too small for it.
#pragma once

#include <optional>
#include <string>

namespace quadrell {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// What the terminal `fd` says (TIOCGWINSZ); nothing when it is not a
// terminal or does not know its size.
std::optional<TerminalSize> ReadTerminalSize(int fd);

bool HoldsScreen(TerminalSize size);

// The line that stands in for the screen, cut to the terminal's width.
std::string SizeNotice(TerminalSize size);

}  // namespace quadrell
