// The main menu with its selection.
#pragma once

#include "console/console.h"

namespace quadrell {

// Draws the menu and returns the numeric value of the typed selection.
// Leaves the colours at 15 on 1.
double MainMenu(Console& console);

}  // namespace quadrell
