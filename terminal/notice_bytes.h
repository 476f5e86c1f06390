// What the terminal device writes besides frames, in the entry's words:
// the plain clear that takes the notice away, and the notice itself.
#pragma once

#include <string>
#include <vector>

#include "terminal/terminal_dialect.h"

namespace quadrell {

// The colours the terminal starts with, then the whole screen blank with
// the cursor at its top.
std::string PlainClear(const TerminalDialect& dialect);
// The rows of the size notice from the top-left corner, on a plain clear
// screen with the cursor hidden.
std::string NoticeBytes(const TerminalDialect& dialect, const std::vector<std::string>& rows);

}  // namespace quadrell
