// Keys for scenario tests, written as text: plain characters stand for
// themselves and named keys go in braces, e.g. "12{Left}{BS}3{Enter}".
// Names: Enter Esc BS Tab Left Right Up Down Home End Ins Del F1..F12
// CtrlLeft CtrlRight CtrlHome CtrlEnd CtrlPgDn Break Other, ^A..^_ for
// control codes, and {{ for a literal brace.
#pragma once

#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "console/memory_console.h"

namespace quadrell::testing {

std::vector<Key> ParseKeys(std::string_view script);
// Each key typed on its own, as a person types.
void TypeKeys(MemoryConsole& console, std::string_view script);

}  // namespace quadrell::testing
