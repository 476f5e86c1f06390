// Prompted keyboard line entry: the only place the keyboard is read. The
// caller places the cursor and sets the colours; LineEntry writes the
// prompt, lets the user type and edit one line, ends the line after ENTER
// and returns the one value that the line holds.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/text_screen.h"

namespace quadrell {

inline constexpr std::size_t kMaxEntryLength = 255;

// Asks again with "Redo from start" until the line holds one value. Throws
// BreakStop after Ctrl-C or the Break key, with "*Break*" on the screen.
Text LineEntry(Console& console, std::string_view prompt);

}  // namespace quadrell
