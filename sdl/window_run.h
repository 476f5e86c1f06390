// A whole run in the window: the window opened, the procedure run on the
// console over it, the ending of a fatal stop or a break performed in the
// window, and the window closed on every way out before any line goes to
// `errors`. Returns the exit status.
#pragma once

#include <cstdio>
#include <functional>

#include "console/console.h"

namespace quadrell {

int RunInWindow(const std::function<int(Console&)>& procedure, std::FILE* errors = stderr);

}  // namespace quadrell
