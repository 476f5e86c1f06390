// A whole run of the program on a real device, whichever it is: the device
// made (taking its platform over), the console put on it, the procedure run
// with the endings of a fatal stop or a break, and the device destroyed,
// giving everything back, before any line goes to standard error.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

#include "console/console.h"
#include "console/device.h"

namespace quadrell {

// Returns the exit status. A failure of the device itself (it could not be
// opened, say) is one line on `errors` naming `program`, status 1.
int RunOnDevice(std::string_view program, const std::function<std::unique_ptr<Device>()>& open,
                const std::function<int(Console&)>& procedure, std::FILE* errors = stderr);

}  // namespace quadrell
