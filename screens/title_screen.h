// The framed title screen shown once at start, waiting for ENTER.
#pragma once

#include "console/console.h"

namespace quadrell {

void TitleScreen(Console& console);

}  // namespace quadrell
