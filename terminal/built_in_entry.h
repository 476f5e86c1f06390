// The entry of a UTF-8 xterm with 256 colours, as the terminfo database
// has it: the words for output that is no terminal (a pipe or a file gets
// the screens as an xterm would show them), and the default of the tests.
#pragma once

#include "terminal/terminfo_entry.h"

namespace quadrell {

const TerminfoEntry& BuiltInXtermEntry();

}  // namespace quadrell
