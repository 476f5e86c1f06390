// The program's icon at the sizes desktops ask for, each drawn for its own
// size (never a bigger one scaled down, which blurs): the title box of the
// title screen, a blue panel in its yellow frame with its black shadow on
// the screen's cyan, holding a Q in the VGA font where there is room for
// one. Only palette colours, so every dot is sharp.
#pragma once

#include <array>

#include "vga/screen_picture.h"

namespace quadrell {

constexpr std::array<int, 7> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// A square picture of `size` dots, 16 or more.
Picture DrawIcon(int size);

}  // namespace quadrell
