// The program entry: the title screen, then the main loop with the seven
// calculation screens, on the real terminal.
#include "posix/terminal_run.h"
#include "screens/conversions.h"
#include "screens/ripple.h"
#include "screens/title_screen.h"
#include "shell/main_loop.h"

namespace quadrell {
namespace {

constexpr OptionTable kOptions = {
    PeakFromRmsScreen,       PeakFromDcAverageScreen, RmsFromPeakScreen,     RmsFromDcAverageScreen,
    DcAverageFromPeakScreen, DcAverageFromRmsScreen,  RippleFrequencyScreen,
};

}  // namespace
}  // namespace quadrell

int main() {
  return quadrell::RunOnTerminal([](quadrell::Console& console) {
    quadrell::TitleScreen(console);
    return quadrell::MainLoop(console, quadrell::kOptions);
  });
}
