#include "console/run_endings.h"

#include <chrono>
#include <utility>

#include "console/console.h"
#include "console/console_device.h"
#include "console/text_screen.h"

namespace quadrell {
namespace {

constexpr std::chrono::milliseconds kPauseBeforeDiscard{300};

// "Hit any key to return to system" on a line of its own, then one key that
// is not shown. Left out when the keyboard or the screen is not a console.
void AwaitReturnToSystem(Console& console) {
  if (console.device.IsInteractive()) {
    console.screen.WriteText("Hit any key to return to system");
    console.device.WaitBriefly(kPauseBeforeDiscard);
    console.device.DiscardKeys();
    console.device.ReadKey();
    console.device.DiscardKeys();
    console.screen.LineEnd();
  }
  console.device.Flush();
}

}  // namespace

int EndAfterFatalStop(Console& console, const FatalStop& stop) {
  TextScreen& screen = console.screen;
  if (screen.column() != 1) {
    screen.LineEnd();
  }
  screen.WriteText(stop.what());
  screen.LineEnd();
  // Where nobody sees the screen, the message still reaches someone.
  if (!console.device.ShowsScreen()) {
    console.device.Report(stop.what());
  }
  if (console.device.IsInteractive()) {
    screen.LineEnd();  // the empty line before the prompt
  }
  AwaitReturnToSystem(console);
  return kFatalStopStatus;
}

int EndAfterBreak(Console& console) {
  console.screen.LineEnd();
  AwaitReturnToSystem(console);
  return kBreakStatus;
}

int RunWithEndings(Console& console, const std::function<int(Console&)>& procedure) {
  try {
    return procedure(console);
  } catch (const FatalStop& stop) {
    return EndAfterFatalStop(console, stop);
  } catch (const BreakStop&) {
    return EndAfterBreak(console);
  }
}

}  // namespace quadrell
