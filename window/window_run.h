// A whole run in the window: the window opened, the procedure run, the
// ending of a fatal stop or a break performed in the window, and the window
// closed on every way out. Returns the exit status.
#pragma once

#include <functional>

#include "console/console.h"

namespace quadrell {

int RunInWindow(const std::function<int(Console&)>& procedure);

}  // namespace quadrell
