// The size of the terminal the screen is drawn on.
#pragma once

#include <optional>

#include "console/size_notice.h"

namespace quadrell {

// What the terminal `fd` says (TIOCGWINSZ); nothing when it is not a
// terminal or does not know its size.
std::optional<ConsoleSize> ReadTerminalSize(int fd);

}  // namespace quadrell
