/*
 * Runs a procedure in an SDL window by handing the shared device runner a maker for the device.
 */
#include "sdl/window_run.h"

#include <memory>

#include "console/device_run.h"
#include "sdl/sdl_device.h"

namespace quadrell {

int RunInWindow(const std::function<int(Console&)>& procedure, std::FILE* errors) {
  return RunOnDevice(
      "quadrell-window", [] { return std::make_unique<SdlDevice>(); }, procedure, errors);
}

}  // namespace quadrell
