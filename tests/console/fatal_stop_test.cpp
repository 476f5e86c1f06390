/*
 * Ends a run with EndAfterFatalStop on an in-memory console, then reads back the rows, the cursor
 * and the status 255, once interactive and once not.
 */
#include "console/run_endings.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/memory_console.h"
#include "console/text_screen.h"
#include "tests/support/maps/screen_map.h"

namespace quadrell {
namespace {

// A blank row gives "", because find_last_not_of returns npos and npos + 1 wraps to 0.
std::string Row(const MemoryConsole& device, int row) {
  std::string text = testing::MapOf(device).GlyphRow(row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(FatalStopTest, MessageAndPlaceThenAnEmptyLineAndTheReturnPrompt) {
  MemoryConsole device;
  TextScreen screen(device);
  Console console{device, screen};
  screen.PlaceCursor(10, 5);
  screen.WriteText("1E309");
  device.Type("x");
  // The message takes row 11 because the cursor stood after 1E309 on row 10; from column 1, as in
  // the next test, it uses the cursor's own row.
  EXPECT_EQ(EndAfterFatalStop(console, FatalStop(kOverflow, "menu selection")), 255);
  EXPECT_EQ(Row(device, 10), "    1E309");  // nothing on the screen is cleared
  EXPECT_EQ(Row(device, 11), "Overflow in menu selection");
  EXPECT_EQ(Row(device, 12), "");
  EXPECT_EQ(Row(device, 13), "Hit any key to return to system");
  EXPECT_EQ((std::pair{screen.row(), screen.column()}), std::pair(14, 1));
  // The x was taken as the answer to the prompt.
  EXPECT_EQ(device.keysLeft(), 0u);
  EXPECT_EQ(device.discards(), 2);
}

TEST(FatalStopTest, WithoutAConsoleThePromptAndTheWaitAreLeftOut) {
  MemoryConsole device;
  device.SetInteractive(false);
  TextScreen screen(device);
  Console console{device, screen};
  screen.PlaceCursor(3, 1);
  EXPECT_EQ(EndAfterFatalStop(console, FatalStop(kTypeMismatch, "RMS value")), 255);
  EXPECT_EQ(Row(device, 3), "Type mismatch in RMS value");
  EXPECT_EQ(Row(device, 5), "");
  EXPECT_EQ((std::pair{screen.row(), screen.column()}), std::pair(4, 1));
}

}  // namespace
}  // namespace quadrell
