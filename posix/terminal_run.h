// A whole run on the real terminal: the console taken over, the procedure
// run, the ending of a fatal stop or a break performed, and the terminal
// given back on every way out. Returns the exit status.
#pragma once

#include <functional>

#include "console/console.h"

namespace quadrell {

int RunOnTerminal(const std::function<int(Console&)>& procedure);

}  // namespace quadrell
