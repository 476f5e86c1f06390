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

// The letters a-z replaced by A-Z; every other code unchanged.
Text UpperCase(std::string_view text);
// The first `count` characters, or the whole text if it is shorter.
Text LeftPart(std::string_view text, std::size_t count);
// The same codes in the same order.
bool SameText(std::string_view a, std::string_view b);

}  // namespace quadrell
