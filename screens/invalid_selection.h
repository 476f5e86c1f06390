// The screen that answers a selection outside 1 to 8.
#pragma once

#include "console/console.h"

namespace quadrell {

// Clears in the colours the menu left, sounds the bell and waits for ENTER.
void InvalidSelectionScreen(Console& console);

}  // namespace quadrell
