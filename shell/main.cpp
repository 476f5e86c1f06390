// The program entry: takes the terminal over, shows the title screen, runs
// the main loop, and performs the ending of a fatal stop or a break.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/fatal_stop.h"
#include "console/terminal_console.h"
#include "console/text_screen.h"
#include "screens/conversions.h"
#include "screens/ripple.h"
#include "shell/main_loop.h"
#include "shell/title_screen.h"

namespace quadrell {
namespace {

constexpr OptionTable kOptions = {
    PeakFromRmsScreen,       PeakFromDcAverageScreen, RmsFromPeakScreen,     RmsFromDcAverageScreen,
    DcAverageFromPeakScreen, DcAverageFromRmsScreen,  RippleFrequencyScreen,
};

int Run(Console& console) {
  try {
    TitleScreen(console);
    return MainLoop(console, kOptions);
  } catch (const FatalStop& stop) {
    return EndAfterFatalStop(console, stop);
  } catch (const BreakStop&) {
    return EndAfterBreak(console);
  }
}

}  // namespace
}  // namespace quadrell

int main() {
  using namespace quadrell;
  try {
    TerminalConsole device;
    TextScreen screen(device);
    Console console{device, screen};
    const int status = Run(console);
    // The terminal gets its cursor back where the program's cursor stands.
    screen.ShowCursor(CursorShape::kHidden);
    return status;
  } catch (const TerminalStop& stop) {
    if (!stop.message().empty()) {
      std::fprintf(stderr, "quadrell: %s\n", stop.message().c_str());
    }
    return stop.status();
  } catch (const std::exception& failure) {
    // Caught so that the terminal is given back before the program ends.
    std::fprintf(stderr, "quadrell: %s\n", failure.what());
    return 1;
  }
}
