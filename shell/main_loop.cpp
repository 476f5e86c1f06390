#include "shell/main_loop.h"

#include "console/text_screen.h"
#include "screens/invalid_selection.h"
#include "screens/main_menu.h"

namespace quadrell {
namespace {

constexpr double kExitOption = 8;

// The screen bound to a selection that is exactly one of 1 to 7, or none.
ScreenProcedure FindOption(const OptionTable& options, double selection) {
  for (std::size_t index = 0; index < options.size(); ++index) {
    if (selection == static_cast<double>(index + 1)) {
      return options[index];
    }
  }
  return nullptr;
}

}  // namespace

int MainLoop(Console& console, const OptionTable& options) {
  for (;;) {
    // Each pass starts clean: the selection lives only for this pass.
    const double selection = MainMenu(console);
    if (const ScreenProcedure screen = FindOption(options, selection)) {
      screen(console);
    } else if (selection == kExitOption) {
      console.screen.ClearScreen();
      return 0;
    } else {
      InvalidSelectionScreen(console);
    }
  }
}

}  // namespace quadrell
