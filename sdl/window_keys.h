// The window's key and text events as the program's keys. Characters come
// from text events (UTF-8, mapped to code page 437); every other key from
// key events. Pure, so that each mapping is tested without a window.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/console_device.h"

namespace quadrell {

// The key of a key-press event, or nothing when the press has no key of
// its own (a letter without Ctrl arrives as text instead; a modifier alone).
std::optional<Key> KeyOfPress(SDL_Keycode key, Uint16 modifiers);

// The keys of a text event: a character code page 437 lacks, or one that
// would act as a control code, is an extended key without function, so
// that line entry refuses it with the bell.
std::vector<Key> KeysOfText(std::string_view utf8);

}  // namespace quadrell
