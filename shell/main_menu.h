// The main menu with its selection, and the screen that answers a selection
// outside 1 to 8.
#pragma once

#include "console/console.h"

namespace quadrell {

// Draws the menu and returns the numeric value of the typed selection.
// Leaves the colours at 15 on 1.
double MainMenu(Console& console);

void InvalidSelectionScreen(Console& console);

}  // namespace quadrell
