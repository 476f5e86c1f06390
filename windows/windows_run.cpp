#include "windows/windows_run.h"

#include <cstdio>
#include <exception>

#include "console/fatal_stop.h"
#include "console/text_screen.h"
#include "windows/windows_console.h"

namespace quadrell {

int RunOnWindowsConsole(const std::function<int(Console&)>& procedure) {
  try {
    WindowsConsole device;
    TextScreen screen(device);
    Console console{device, screen};
    const int status = RunWithEndings(console, procedure);
    // The console keeps its cursor where the program's cursor stands.
    screen.ShowCursor(CursorShape::kHidden);
    return status;
  } catch (const WindowsStop& stop) {
    // Written once the console is given back.
    if (!stop.message().empty()) {
      std::fprintf(stderr, "%s\n", stop.message().c_str());
    }
    return stop.status();
  } catch (const std::exception& failure) {
    // Caught so that the console is given back before the program ends.
    std::fprintf(stderr, "quadrell: %s\n", failure.what());
    return 1;
  }
}

}  // namespace quadrell
