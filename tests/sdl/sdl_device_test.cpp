// The window device on the offscreen driver, under the console: its frames
// read back from the window's surface against the test painter's pictures of the
// same cells, its keys from the window system's events, and its endings.
#include "sdl/sdl_device.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "console/device_console.h"
#include "console/endings.h"
#include "console/run_endings.h"
#include "console/text_screen.h"
#include "sdl/window_run.h"
#include "shell/program.h"
#include "tests/sdl/offscreen_window.h"
#include "tests/support/maps/scenario.h"
#include "tests/support/pictures/picture_compare.h"
#include "tests/support/pictures/test_painter.h"
#include "vga/png_file.h"

namespace quadrell {
namespace {

using test::DrawExpected;
using test::ExpectedView;
using test::SamePicture;

// A blink clock that reads `now`, so a test chooses the phases it sees.
DeviceConsole::Clock Reading(const std::uint64_t& now) {
  return [&now] { return now; };
}

void RunTheProgram(Console& console) {
  RunProgram(console);
}

ExpectedView ViewOf(const Frame& frame, bool textShown, bool cursorShown) {
  return ExpectedView{.cursorRow = frame.cursorRow,
                      .cursorColumn = frame.cursorColumn,
                      .cursorShape = frame.cursorShape,
                      .blinkingTextShown = textShown,
                      .cursorShown = cursorShown};
}

// The whole run in the window; the status, and what went to standard error.
struct WindowRun {
  int status = 0;
  std::string errors;
};
WindowRun RunInWindowCapturing(const std::function<int(Console&)>& procedure) {
  std::FILE* errors = std::tmpfile();
  WindowRun run{.status = RunInWindow(procedure, errors), .errors = {}};
  std::rewind(errors);
  for (int c = std::fgetc(errors); c != EOF; c = std::fgetc(errors)) {
    run.errors += static_cast<char>(c);
  }
  std::fclose(errors);
  return run;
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
  SdlDevice device;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Scenario scenario;
    ASSERT_FALSE(scenario.Keys(c.keys).Run(RunTheProgram));
    Frame frame = scenario.device().frame();
    frame.blink = {};
    device.Present(frame);
    const Picture shown = device.ReadFrame();
    WritePng(test::PictureFolder() + "/" + c.name + "-window.png", shown);
    EXPECT_TRUE(SamePicture(c.name, DrawExpected(frame.cells, ViewOf(frame, true, true)), shown));
  }
}

// The console's clock chooses the phases, and the window shows each.
TEST_F(OffscreenWindowTest, CursorShapesAndBothBlinkPhases) {
  std::uint64_t now = 0;
  SdlDevice device;
  DeviceConsole console(device, Reading(now));
  TextScreen screen(console);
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
    console.SetCursor(10, 36, shape);
    for (const Phase& phase : phases) {
      const std::string name = "blink-shape" + std::to_string(static_cast<int>(shape)) + "-at" +
                               std::to_string(phase.ms) + "ms";
      SCOPED_TRACE(name);
      now = phase.ms;
      console.Flush();
      const Frame& frame = console.frame();
      EXPECT_TRUE(SamePicture(name,
                              DrawExpected(frame.cells, ViewOf(frame, phase.text, phase.cursor)),
                              device.ReadFrame()));
    }
  }
}

// The keys arrive as the window system's events and the whole program
// runs on the window: its frame is the picture of the memory console that
// got the same keys, and closing the window ends it as a hang-up.
TEST_F(OffscreenWindowTest, ProgramRunsOnKeyAndTextEvents) {
  const std::uint64_t now = 0;
  SdlDevice device;
  DeviceConsole console(device, Reading(now));
  TextScreen screen(console);
  Console pair{console, screen};
  test::PushPress(SDLK_RETURN);
  test::PushText("1");
  test::PushPress(SDLK_KP_ENTER, KMOD_NUM);
  test::PushText("1");
  test::PushText("20");
  test::PushPress(SDLK_RETURN);
  test::PushQuit();
  try {
    RunProgram(pair);
    ADD_FAILURE() << "the program ran on after the window closed";
  } catch (const DeviceStop& stop) {
    EXPECT_EQ(stop.status(), kClosedStatus);
  }
  // The keys came in one wait, and the screens they led to were never
  // waited at: the last one shows once the console shows its frame.
  console.Flush();

  testing::Scenario scenario;
  ASSERT_FALSE(scenario.Keys("{Enter}1{Enter}120{Enter}").Run(RunTheProgram));
  const Frame& expected = scenario.device().frame();
  EXPECT_TRUE(SamePicture("events-journey",
                          DrawExpected(expected.cells, ViewOf(expected, true, true)),
                          device.ReadFrame()));
}

// Drawn again only for a change that shows: a cell, a cursor that shows, a
// blink phase of something that blinks, or the window wanting its picture.
TEST_F(OffscreenWindowTest, PresentsOnlyWhenThePictureOrTheWindowChanges) {
  std::uint64_t now = 0;
  SdlDevice device;
  DeviceConsole console(device, Reading(now));
  console.Flush();
  EXPECT_EQ(device.presents(), 1);
  console.Flush();
  console.SetCursor(1, 1, CursorShape::kHidden);
  now = 343;  // both phases hidden, but nothing blinks or shows a cursor
  console.Flush();
  EXPECT_EQ(device.presents(), 1);

  console.PutCell(3, 3, Cell{'x', 0x1F});
  console.PutCell(3, 4, Cell{'y', 0x1F});
  console.SetCursor(3, 5, CursorShape::kUnderline);
  console.Flush();
  EXPECT_EQ(device.presents(), 2);
  now = 458;  // the cursor's phase turns
  console.Flush();
  console.Flush();
  EXPECT_EQ(device.presents(), 3);

  test::PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  device.Wait(std::chrono::milliseconds(0));
  EXPECT_EQ(device.presents(), 4);
  device.Wait(std::chrono::milliseconds(0));
  EXPECT_EQ(device.presents(), 4);
}

TEST_F(OffscreenWindowTest, DiscardDropsTheKeysTypedSoFar) {
  SdlDevice device;
  DeviceConsole console(device);
  test::PushText("ab");
  test::PushPress(SDLK_LEFT);
  console.DiscardKeys();
  test::PushText("c");
  EXPECT_EQ(console.ReadKey(), Key::Char('c'));
}

// Alt-A stretches the picture to 4:3 (720x540 at scale 1) and back; its
// letter is not typed.
TEST_F(OffscreenWindowTest, AltAChangesTheAspectAndTypesNothing) {
  const std::uint64_t now = 0;
  SdlDevice device;
  DeviceConsole console(device, Reading(now));
  test::PushPress(SDLK_a, KMOD_LALT);
  test::PushText("a");
  test::PushText("b");
  EXPECT_EQ(console.ReadKey(), Key::Char('b'));
  const Picture stretched = device.ReadFrame();
  EXPECT_EQ(stretched.width, 720);
  EXPECT_EQ(stretched.height, 540);
  test::PushPress(SDLK_a, KMOD_LALT);
  test::PushText("a");
  test::PushText("c");
  EXPECT_EQ(console.ReadKey(), Key::Char('c'));
  EXPECT_EQ(device.ReadFrame().height, 400);
}

// Without a sound card (the dummy driver here) the tone still plays into
// the device, and the device is paused once it has played.
TEST_F(OffscreenWindowTest, BellPlaysAndTheWaitGoesOn) {
  SdlDevice device;
  DeviceConsole console(device);
  console.Bell();
  console.Bell();
  console.WaitBriefly(std::chrono::milliseconds(400));
  test::PushText("x");
  EXPECT_EQ(console.ReadKey(), Key::Char('x'));
}

// Without a sound device the bell is one frame in inverse colours, then the
// picture as it was; nothing is written anywhere.
TEST_F(OffscreenWindowTest, WithoutSoundTheBellIsOneInvertedFrame) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  SdlDevice device;
  DeviceConsole console(device);
  console.PutCell(2, 2, Cell{'B', 0x1E});
  console.Flush();
  const Picture before = device.ReadFrame();
  console.Bell();
  console.Flush();
  // The sound device is looked for on a thread of its own; the flash comes
  // once it is known to be missing.
  for (int tries = 0; tries < 500 && device.flashes() == 0; ++tries) {
    console.WaitBriefly(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(device.flashes(), 1);
  Picture inverted = before;
  for (std::uint32_t& pixel : inverted.pixels) {
    pixel ^= 0xFFFFFF;
  }
  EXPECT_TRUE(SamePicture("visual-bell", inverted, device.ReadFrame()));
  console.WaitBriefly(std::chrono::milliseconds(250));
  EXPECT_TRUE(SamePicture("after-the-visual-bell", before, device.ReadFrame()));
}

// Minimised or hidden, the window draws nothing; shown again, it draws the
// picture it missed.
TEST_F(OffscreenWindowTest, NothingIsDrawnWhileMinimisedOrHidden) {
  for (const Uint8 away : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN}) {
    test::UseOffscreenWindow();
    SdlDevice device;
    DeviceConsole console(device);
    console.Flush();
    const int shown = device.presents();
    test::PushWindowEvent(away);
    device.Wait(std::chrono::milliseconds(0));
    console.PutCell(1, 1, Cell{'x', 0x1F});
    console.Flush();
    test::PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    device.Wait(std::chrono::milliseconds(0));
    EXPECT_EQ(device.presents(), shown) << int{away};
    test::PushWindowEvent(away == SDL_WINDOWEVENT_HIDDEN ? SDL_WINDOWEVENT_SHOWN
                                                         : SDL_WINDOWEVENT_RESTORED);
    device.Wait(std::chrono::milliseconds(0));
    EXPECT_EQ(device.presents(), shown + 1) << int{away};
  }
}

// A drag with the left button selects cells in reading order and shows them
// inverted; a click alone clears the selection. F11 belongs to the window
// and types nothing.
TEST_F(OffscreenWindowTest, DragSelectsCopiesAndPastesAndF11TypesNothing) {
  SdlDevice device;
  DeviceConsole console(device);
  const std::string_view text = "PEAK = 169.68";
  for (std::size_t i = 0; i < text.size(); ++i) {
    console.PutCell(3, 5 + static_cast<int>(i), Cell{static_cast<std::uint8_t>(text[i]), 0x1F});
  }
  console.Flush();
  ASSERT_EQ(device.ReadFrame().width, kPictureWidth) << "the window is not at scale 1";
  // The middle of cells (3, 12) and (4, 3), dragged backwards.
  test::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2 * 9 + 4, 3 * 16 + 8);
  test::PushMotion(8 * 9, 3 * 16);
  test::PushMotion(11 * 9 + 4, 2 * 16 + 8);
  test::PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 11 * 9 + 4, 2 * 16 + 8);
  test::PushPress(SDLK_F11);
  test::PushText("x");
  EXPECT_EQ(console.ReadKey(), Key::Char('x'));
  EXPECT_EQ(device.SelectionText(), "169.68\n");
  // Ctrl-Shift-C copies it; Ctrl-Shift-V pastes the clipboard's first line
  // as typed keys, and what is typed next is not lost.
  test::PushPress(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT);
  test::PushPress(SDLK_v, KMOD_LCTRL | KMOD_LSHIFT);
  test::PushText("3");
  EXPECT_EQ(console.ReadKey(), Key::Char('1'));
  char* const copied = SDL_GetClipboardText();
  EXPECT_STREQ(copied, "169.68\n");
  SDL_free(copied);
  for (const char expected : std::string_view("69.68")) {
    EXPECT_EQ(console.ReadKey(), Key::Char(static_cast<std::uint8_t>(expected)));
  }
  EXPECT_EQ(console.ReadKey(), Key::Char('3'));
  const Picture shown = device.ReadFrame();
  EXPECT_EQ(shown.At(11 * 9, 2 * 16), 0xFFFFFF ^ 0x0000AA);  // (3, 12) inverted
  EXPECT_EQ(shown.At(10 * 9, 2 * 16), 0x0000AA);             // (3, 11) not
  test::PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
  test::PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100);
  test::PushText("y");
  EXPECT_EQ(console.ReadKey(), Key::Char('y'));
  EXPECT_EQ(device.SelectionText(), "");
}

// Closing the window is a hang-up. SDL turns SIGINT and SIGTERM into the
// same quit as the close button; they end as the signal does, with no line.
// Either way the signals' handlers are given back.
TEST_F(OffscreenWindowTest, AQuitEndsAsTheCloseButtonOrAsTheSignal) {
  struct Case {
    const char* name;
    std::function<void()> quit;
    int status;
    std::string errors;
  };
  const Case cases[] = {
      {"closed", test::PushQuit, 129, "quadrell-window: the window was closed\n"},
      {"SIGTERM", [] { std::raise(SIGTERM); }, 128 + SIGTERM, ""},
      {"SIGINT", [] { std::raise(SIGINT); }, 128 + SIGINT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    const WindowRun run = RunInWindowCapturing([&c](Console& console) {
      c.quit();
      console.device.ReadKey();
      return 0;
    });
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    test::UseOffscreenWindow();
  }
}

TEST_F(OffscreenWindowTest, NoWindowIsOneLineAndStatusOne) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
  const WindowRun run = RunInWindowCapturing([](Console&) { return 0; });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors.rfind("quadrell-window: cannot open a window (", 0), 0U) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_EQ(run.errors[run.errors.size() - 2], ')') << run.errors;
}

// The fatal stop's ending waits in the window for a key (keys typed before
// its pause are dropped), then the window closes. The typist goes on typing
// until the ending is over, however slowly it comes, and stops before the
// window closes.
TEST_F(OffscreenWindowTest, FatalStopWaitsForAKeyInTheWindow) {
  const WindowRun run = RunInWindowCapturing([](Console& console) {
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
  EXPECT_EQ(run.status, kFatalStopStatus);
  EXPECT_EQ(run.errors, "");
}

}  // namespace
}  // namespace quadrell
