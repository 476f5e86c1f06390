// A whole run on the Windows console: the console taken over, the
// procedure run, the ending of a fatal stop or a break performed, and the
// console given back on every way out. Returns the exit status.
#pragma once

#include <functional>

#include "console/console.h"

namespace quadrell {

int RunOnWindowsConsole(const std::function<int(Console&)>& procedure);

}  // namespace quadrell
