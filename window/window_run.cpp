/*
 * Gives RunOnDevice a factory, so the window is constructed only when RunOnDevice calls for it.
 */
#include "window/window_run.h"

#include <memory>

#include "console/device_run.h"
#include "window/window_console.h"

namespace quadrell {

int RunInWindow(const std::function<int(Console&)>& procedure) {
  return RunOnDevice(
      "quadrell-window", [] { return std::make_unique<WindowConsole>(); }, procedure);
}

}  // namespace quadrell
