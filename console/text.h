// Texts as the screens and line entry hold them, and the few operations the
// screens use to look at what was typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quadrell {

// Texts are strings of 8-bit code page 437 character codes.
using Text = std::string;

// The letters a-z replaced by A-Z; every other code unchanged.
char UpperCase(char code);
Text UpperCase(std::string_view text);
// The first `count` characters, or the whole text if it is shorter.
Text LeftPart(std::string_view text, std::size_t count);
// The same codes in the same order.
bool SameText(std::string_view a, std::string_view b);

}  // namespace quadrell
