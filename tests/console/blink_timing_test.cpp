// The blink rates of the VGA text mode, which the console's blink clock
// follows for a device that does not blink by itself.
#include "console/blink_timing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quadrell {
namespace {

TEST(BlinkTiming, TextSixteenFramesOfSeventyHertzCursorEight) {
  struct Case {
    std::uint64_t ms;
    bool text;
    bool cursor;
  };
  // Frame n starts at n * 1000 / 70 ms: 8 -> 114.3, 16 -> 228.6, 24 -> 342.9.
  const Case cases[] = {
      {0, true, true},    {114, true, true},     {115, true, false},  {228, true, false},
      {229, false, true}, {342, false, true},    {343, false, false}, {457, false, false},
      {458, true, true},  {10000, false, false},
  };
  for (const Case& c : cases) {
    const BlinkPhases phases = PhasesAt(c.ms);
    EXPECT_EQ(phases.textShown, c.text) << c.ms << " ms";
    EXPECT_EQ(phases.cursorShown, c.cursor) << c.ms << " ms";
  }
}

TEST(BlinkTiming, WakesOnlyForAWatchedPhase) {
  EXPECT_EQ(NextPhaseChange(0, false, false), 0U);
  EXPECT_EQ(NextPhaseChange(0, false, true), 115U);
  EXPECT_EQ(NextPhaseChange(115, false, true), 229U);
  EXPECT_EQ(NextPhaseChange(0, true, false), 229U);
  EXPECT_EQ(NextPhaseChange(229, true, false), 458U);
  // A wake-up always lands on a change: nothing is drawn for nothing.
  for (std::uint64_t ms = 0; ms < 2000; ms += 7) {
    const std::uint64_t wake = NextPhaseChange(ms, false, true);
    EXPECT_NE(PhasesAt(wake).cursorShown, PhasesAt(wake - 1).cursorShown) << ms;
  }
}

}  // namespace
}  // namespace quadrell
