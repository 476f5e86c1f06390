// The window device on the offscreen driver: its frames read back from the
// renderer against the test painter's pictures of the same cells.
#include "window/window_console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "console/run_endings.h"
#include "console/text_screen.h"
#include "shell/program.h"
#include "tests/support/maps/scenario.h"
#include "tests/window/offscreen_window.h"
#include "tests/window/picture_compare.h"
#include "tests/window/test_painter.h"
#include "window/png_file.h"
#include "window/window_run.h"

namespace quadrell {
namespace {

using test::DrawExpected;
using test::ExpectedView;
using test::SamePicture;

// A blink clock that stands still, so a test chooses the phases it sees.
BlinkClock StandingAt(std::uint64_t ms) {
  return [ms] { return ms; };
}

void RunTheProgram(Console& console) {
  RunProgram(console);
}

ExpectedView ViewOf(const MemoryConsole& memory, bool textShown, bool cursorShown) {
  return ExpectedView{.cursorRow = memory.cursorRow(),
                      .cursorColumn = memory.cursorColumn(),
                      .cursorShape = memory.cursorShape(),
                      .blinkingTextShown = textShown,
                      .cursorShown = cursorShown};
}

class OffscreenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { test::UseOffscreenWindow(); }
};

// Each frame is also kept as a PNG, to be looked at.
TEST_F(OffscreenWindowTest, ProgramScreensDrawnDotForDot) {
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"title-screen", ""},
      {"main-menu", "{Enter}"},
      {"peak-from-rms-result", "{Enter}1{Enter}120{Enter}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Scenario scenario;
    ASSERT_FALSE(scenario.Keys(c.keys).Run(RunTheProgram));
    WindowConsole window(StandingAt(0));
    test::ShowCells(window, scenario.device());
    const Picture frame = window.ReadFrame();
    WritePng(test::PictureFolder() + "/" + c.name + "-window.png", frame);
    EXPECT_TRUE(SamePicture(
        c.name, DrawExpected(scenario.device().cells(), ViewOf(scenario.device(), true, true)),
        frame));
  }
}

TEST_F(OffscreenWindowTest, CursorShapesAndBothBlinkPhases) {
  MemoryConsole memory;
  TextScreen screen(memory);
  screen.SetColours(14 + 16, 1);  // blinking yellow on blue
  screen.ClearScreen();
  WriteLineAt(screen, 10, 30, "\xC9\xCD\xCD\xBB Blinking \xB0\xB1\xB2\xDB");
  screen.SetColours(15, 4);
  WriteLineAt(screen, 12, 30, "steady text");
  struct Phase {
    std::uint64_t ms;
    bool text;
    bool cursor;
  };
  // Frames 0, 8, 16 and 24 of 70 Hz.
  const Phase phases[] = {
      {0, true, true}, {115, true, false}, {229, false, true}, {343, false, false}};
  const CursorShape shapes[] = {CursorShape::kHidden, CursorShape::kUnderline,
                                CursorShape::kHalfBlock};
  for (const CursorShape shape : shapes) {
    // On a blinking cell: the cursor keeps showing while its text hides.
    memory.SetCursor(10, 36, shape);
    for (const Phase& phase : phases) {
      const std::string name = "blink-shape" + std::to_string(static_cast<int>(shape)) + "-at" +
                               std::to_string(phase.ms) + "ms";
      SCOPED_TRACE(name);
      WindowConsole window(StandingAt(phase.ms));
      test::ShowCells(window, memory);
      EXPECT_TRUE(
          SamePicture(name, DrawExpected(memory.cells(), ViewOf(memory, phase.text, phase.cursor)),
                      window.ReadFrame()));
    }
  }
}

// The keys arrive as the window system's events and the whole program
// runs on the window: its frame is the picture of the memory console that
// got the same keys.
TEST_F(OffscreenWindowTest, ProgramRunsOnKeyAndTextEvents) {
  WindowConsole window(StandingAt(0));
  TextScreen screen(window);
  Console console{window, screen};
  test::PushPress(SDLK_RETURN);
  test::PushText("1");
  test::PushPress(SDLK_KP_ENTER, KMOD_NUM);
  test::PushText("1");
  test::PushText("20");
  test::PushPress(SDLK_RETURN);
  test::PushQuit();
  EXPECT_THROW(RunProgram(console), WindowClosed);

  testing::Scenario scenario;
  ASSERT_FALSE(scenario.Keys("{Enter}1{Enter}120{Enter}").Run(RunTheProgram));
  EXPECT_TRUE(
      SamePicture("events-journey",
                  DrawExpected(scenario.device().cells(), ViewOf(scenario.device(), true, true)),
                  window.ReadFrame()));
}

TEST_F(OffscreenWindowTest, PresentsOncePerChangeAndNotWhenNothingChanged) {
  WindowConsole window(StandingAt(0));
  window.Flush();
  const int first = window.presents();
  window.Flush();
  window.SetCursor(1, 1, CursorShape::kHidden);
  window.Flush();
  EXPECT_EQ(window.presents(), first);
  window.PutCell(3, 3, Cell{'x', 0x1F});
  window.PutCell(3, 4, Cell{'y', 0x1F});
  window.SetCursor(3, 5, CursorShape::kUnderline);
  window.Flush();
  EXPECT_EQ(window.presents(), first + 1);
  EXPECT_FALSE(window.KeyWaiting());
  test::PushText("ab");
  EXPECT_TRUE(window.KeyWaiting());
  window.DiscardKeys();
  EXPECT_FALSE(window.KeyWaiting());
}

// Alt-A stretches the picture to 4:3 (720x540 at scale 1) and back; its
// letter is not typed.
TEST_F(OffscreenWindowTest, AltAChangesTheAspectAndTypesNothing) {
  WindowConsole window(StandingAt(0));
  test::PushPress(SDLK_a, KMOD_LALT);
  test::PushText("a");
  test::PushText("b");
  EXPECT_EQ(window.ReadKey(), Key::Char('b'));
  const Picture stretched = window.ReadFrame();
  EXPECT_EQ(stretched.width, 720);
  EXPECT_EQ(stretched.height, 540);
  test::PushPress(SDLK_a, KMOD_LALT);
  EXPECT_FALSE(window.KeyWaiting());
  EXPECT_EQ(window.ReadFrame().height, 400);
}

// Without a sound card (the dummy driver here) the tone still plays into
// the device, and the device is paused once it has played.
TEST_F(OffscreenWindowTest, BellPlaysAndTheWaitGoesOn) {
  WindowConsole window(StandingAt(0));
  window.Bell();
  window.Bell();
  window.WaitBriefly(std::chrono::milliseconds(400));
  test::PushText("x");
  EXPECT_EQ(window.ReadKey(), Key::Char('x'));
}

TEST_F(OffscreenWindowTest, ClosingTheWindowEndsTheRunAsAHangUp) {
  EXPECT_EQ(RunInWindow([](Console& console) {
              test::PushQuit();
              console.device.ReadKey();
              return 0;
            }),
            kWindowClosedStatus);
}

// The fatal stop's ending waits in the window for a key (keys typed before
// its pause are dropped), then the window closes. The typist goes on typing
// until the ending is over, however slowly it comes, and stops before the
// window closes.
TEST_F(OffscreenWindowTest, FatalStopWaitsForAKeyInTheWindow) {
  const int status = RunInWindow([](Console& console) {
    std::atomic<bool> ended = false;
    std::thread typist([&ended] {
      while (!ended) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        test::PushText("k");
      }
    });
    test::PushText("early");
    const int ending = EndAfterFatalStop(console, FatalStop(kOverflow, "a test"));
    ended = true;
    typist.join();
    return ending;
  });
  EXPECT_EQ(status, kFatalStopStatus);
}

}  // namespace
}  // namespace quadrell
