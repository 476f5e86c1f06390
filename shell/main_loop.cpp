#include "shell/main_loop.h"

#include "console/text_screen.h"
#include "shell/main_menu.h"

namespace quadrell {

int MainLoop(Console& console, const OptionTable& options) {
  constexpr double kExitOption = 8;
  for (;;) {
    // Each pass starts clean: the selection lives only for this pass.
    const double selection = MainMenu(console);
    bool matched = false;
    for (std::size_t option = 0; option < options.size() && !matched; ++option) {
      if (selection == static_cast<double>(option + 1)) {
        options[option](console);
        matched = true;
      }
    }
    if (matched) {
      continue;
    }
    if (selection == kExitOption) {
      console.screen.ClearScreen();
      return 0;
    }
    InvalidSelectionScreen(console);
  }
}

}  // namespace quadrell
