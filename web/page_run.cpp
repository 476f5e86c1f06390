/*
 * Hands the run to RunOnDevice with a factory for the page's device and returns its result
 * unchanged.
 */
#include "web/page_run.h"

#include <memory>

#include "console/device_run.h"
#include "web/page_device.h"

namespace quadrell {

int RunOnPage(const std::function<int(Console&)>& procedure, std::FILE* errors) {
  return RunOnDevice(
      "quadrell", [] { return std::make_unique<PageDevice>(); }, procedure, errors);
}

}  // namespace quadrell
