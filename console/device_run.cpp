#include "console/device_run.h"

#include <cstdio>

#include "console/fatal_stop.h"
#include "console/text_screen.h"

namespace quadrell {

int RunOnDevice(std::string_view program,
                const std::function<std::unique_ptr<ConsoleDevice>()>& open,
                const std::function<int(Console&)>& procedure) {
  try {
    const std::unique_ptr<ConsoleDevice> device = open();
    TextScreen screen(*device);
    Console console{*device, screen};
    const int status = RunWithEndings(console, procedure);
    // The device keeps its cursor where the program's cursor stands.
    screen.ShowCursor(CursorShape::kHidden);
    device->Flush();
    return status;
  } catch (const DeviceStop& stop) {
    // Written once the device is gone, so that it stands on a console in
    // its usual state.
    if (!stop.message().empty()) {
      std::fprintf(stderr, "%s\n", stop.message().c_str());
    }
    return stop.status();
  } catch (const std::exception& failure) {
    // Caught so that the device is given back before the program ends.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                 failure.what());
    return 1;
  }
}

}  // namespace quadrell
