// A whole run on the page: the procedure on the console over the page's
// device, the ending of a fatal stop or a break drawn on the page, and the
// lines that would go to standard error written to `errors`, which the page
// shows below the screen. Returns the exit status.
#pragma once

#include <cstdio>
#include <functional>

#include "console/console.h"

namespace quadrell {

int RunOnPage(const std::function<int(Console&)>& procedure, std::FILE* errors = stderr);

}  // namespace quadrell
