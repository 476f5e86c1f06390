/*
 * Shows the title screen once, then hands the console and the table of calculation screens to the
 * main loop, whose result becomes the exit status.
 */
#include "shell/program.h"

#include "screens/conversions.h"
#include "screens/ripple.h"
#include "screens/title_screen.h"
#include "shell/main_loop.h"

namespace quadrell {
namespace {

// The position is the menu number less one: option 3 is entry 2, RmsFromPeakScreen. Reordering
// entries changes what the menu numbers do.
constexpr OptionTable kOptions = {
    PeakFromRmsScreen,       PeakFromDcAverageScreen, RmsFromPeakScreen,     RmsFromDcAverageScreen,
    DcAverageFromPeakScreen, DcAverageFromRmsScreen,  RippleFrequencyScreen,
};

}  // namespace

int RunProgram(Console& console) {
  TitleScreen(console);
  return MainLoop(console, kOptions);
}

}  // namespace quadrell
