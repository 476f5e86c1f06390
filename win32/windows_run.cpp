/*
 * The console is built only when RunOnDevice calls the factory, so nothing is taken over before
 * then.
 */
#include "win32/windows_run.h"

#include <memory>

#include "console/device_run.h"
#include "win32/windows_console.h"

namespace quadrell {

int RunOnWindowsConsole(const std::function<int(Console&)>& procedure) {
  return RunOnDevice(
      "quadrell", [] { return std::make_unique<WindowsConsole>(); }, procedure);
}

}  // namespace quadrell
