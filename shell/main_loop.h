// The program's control loop: the main menu, then the action bound to the
// selection, over and over until option 8.
#pragma once

#include <array>

#include "console/console.h"

namespace quadrell {

using ScreenProcedure = void (*)(Console&);

// The calculation screens of menu options 1 to 7, in order.
using OptionTable = std::array<ScreenProcedure, 7>;

// Runs until option 8 is selected; clears the screen and returns the exit
// status 0.
int MainLoop(Console& console, const OptionTable& options);

}  // namespace quadrell
