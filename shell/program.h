// The whole program on a console: the title screen, then the main loop with
// the seven calculation screens. Every program entry runs this on its own
// device.
#pragma once

#include "console/console.h"

namespace quadrell {

// Returns the exit status of option 8.
int RunProgram(Console& console);

}  // namespace quadrell
