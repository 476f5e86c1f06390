// The endings of a fatal stop and of a break, written on the console the
// run was on.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/fatal_stop.h"

namespace quadrell {

// Writes the fatal-stop ending and returns kFatalStopStatus.
int EndAfterFatalStop(Console& console, const FatalStop& stop);
// Writes the ending after a break and returns kBreakStatus.
int EndAfterBreak(Console& console);

// Runs `procedure` on the console and performs the ending of a fatal stop or
// a break that ends it early; returns the exit status either way.
int RunWithEndings(Console& console, const std::function<int(Console&)>& procedure);

}  // namespace quadrell
