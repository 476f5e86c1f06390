/*
 * Turns elapsed milliseconds into whole frames and frames into blink phases, keeping no state
 * between calls. PhasesAt rounds down to a frame and NextPhaseChange rounds the start of a frame
 * up, so PhasesAt at the returned moment already gives the new phase.
 */
#include "console/blink_timing.h"

#include <algorithm>

namespace quadrell {
namespace {

constexpr std::uint64_t kFramesPerSecond = 70;
constexpr std::uint64_t kTextHalfPeriod = 16;
constexpr std::uint64_t kCursorHalfPeriod = 8;

std::uint64_t FrameAt(std::uint64_t milliseconds) {
  return milliseconds * kFramesPerSecond / 1000;
}

// The first millisecond whose frame is `frame`.
std::uint64_t StartOfFrame(std::uint64_t frame) {
  // Rounded up: frame 8 starts at 8069 / 70 = 115 ms, since 114 ms still falls in frame 7.
  return (frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

std::uint64_t NextMultiple(std::uint64_t frame, std::uint64_t period) {
  // Strictly later, even from a multiple: 8 with period 8 gives 16.
  return (frame / period + 1) * period;
}

}  // namespace

bool HasBlinkingCell(const CellGrid& cells) {
  return std::any_of(cells.begin(), cells.end(), [](const CellRow& row) {
    return std::any_of(row.begin(), row.end(),
                       [](Cell cell) { return (cell.attribute & 0x80) != 0; });
  });
}

BlinkPhases PhasesAt(std::uint64_t milliseconds) {
  const std::uint64_t frame = FrameAt(milliseconds);
  return BlinkPhases{.textShown = (frame / kTextHalfPeriod) % 2 == 0,
                     .cursorShown = (frame / kCursorHalfPeriod) % 2 == 0};
}

std::uint64_t NextPhaseChange(std::uint64_t milliseconds, bool textWatched, bool cursorWatched) {
  const std::uint64_t frame = FrameAt(milliseconds);
  if (cursorWatched) {
    // Every text change falls on a cursor change too.
    return StartOfFrame(NextMultiple(frame, kCursorHalfPeriod));
  }
  if (textWatched) {
    return StartOfFrame(NextMultiple(frame, kTextHalfPeriod));
  }
  // No real change can be at 0, as the earliest is at frame 8.
  return 0;
}

}  // namespace quadrell
