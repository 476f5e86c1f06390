// Menu options 1 to 6: a value times a fixed factor, on four of them halved
// when the transformer is centre-tapped or the rectifier half-wave.
#pragma once

#include "console/console.h"

namespace quadrell {

void PeakFromRmsScreen(Console& console);
void PeakFromDcAverageScreen(Console& console);
void RmsFromPeakScreen(Console& console);
void RmsFromDcAverageScreen(Console& console);
void DcAverageFromPeakScreen(Console& console);
void DcAverageFromRmsScreen(Console& console);

}  // namespace quadrell
