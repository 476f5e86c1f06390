// The header text at the top of the menu and of every calculation screen.
#pragma once

#include <string_view>

namespace quadrell {

inline constexpr std::string_view kHeaderBar =
    "                              TALVERIN - QUADRELL                               ";

}  // namespace quadrell
