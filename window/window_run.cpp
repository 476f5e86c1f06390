#include "window/window_run.h"

#include <cstdio>
#include <exception>

#include "console/fatal_stop.h"
#include "console/text_screen.h"
#include "window/window_console.h"

namespace quadrell {

int RunInWindow(const std::function<int(Console&)>& procedure) {
  try {
    WindowConsole device;
    TextScreen screen(device);
    Console console{device, screen};
    const int status = RunWithEndings(console, procedure);
    device.Flush();
    return status;
  } catch (const WindowClosed&) {
    return kWindowClosedStatus;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quadrell-window: %s\n", failure.what());
    return 1;
  }
}

}  // namespace quadrell
