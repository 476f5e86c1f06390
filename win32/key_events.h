// What a key event of the Windows console means to line entry: its virtual
// key and control-key state become an extended key, its character a code
// page 437 code, and a character code page 437 lacks a refused key.
#pragma once

#include <windows.h>

#include <optional>

#include "console/console_device.h"

namespace quadrell {

// Nothing for key-up events, lone modifier keys and other keys without a
// meaning (the first half of a character beyond the 16-bit range). Alt
// combinations and a character without a code page 437 code are
// ExtendedKey::kOther, which line entry answers with the bell.
std::optional<Key> TranslateKeyEvent(const KEY_EVENT_RECORD& event);

}  // namespace quadrell
