// Menu option 7: the ripple frequency of a rectifier.
#pragma once

#include "console/console.h"

namespace quadrell {

void RippleFrequencyScreen(Console& console);

}  // namespace quadrell
