// The page's keydown events as the program's keys: named keys by the
// event's `key`, Ctrl and Alt combinations by its `code` (the key's place,
// whatever the layout makes of it), characters by `key` mapped to code page
// 437. Pasted text comes the same way, one character per event. Pure, so
// that each mapping is tested without a browser.
#pragma once

#include <optional>
#include <string_view>

#include "console/key.h"

namespace quadrell {

struct KeyModifiers {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

// The key of a keydown, or nothing when it has none (a modifier alone, a
// dead key, a key the page does not know).
std::optional<Key> KeyOfKeydown(std::string_view key, std::string_view code,
                                KeyModifiers modifiers);

}  // namespace quadrell
