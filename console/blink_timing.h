// The blink rates of the VGA text mode, counted in frames of 70 Hz:
// blinking text shows for 16 frames and hides for 16, the cursor shows for
// 8 and hides for 8.
#pragma once

#include <cstdint>

#include "console/frame.h"

namespace quadrell {

// True when some cell has attribute bit 7, so the text blink shows.
bool HasBlinkingCell(const CellGrid& cells);

// The phases at `milliseconds` since the console started.
BlinkPhases PhasesAt(std::uint64_t milliseconds);

// The first moment after `milliseconds` at which a phase that is watched
// changes; 0 when neither is watched (nothing to wake up for).
std::uint64_t NextPhaseChange(std::uint64_t milliseconds, bool textWatched, bool cursorWatched);

}  // namespace quadrell
