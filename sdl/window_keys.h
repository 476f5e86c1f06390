// The window's key and text events as the program's keys. Characters come
// from text events (UTF-8, mapped to code page 437); every other key from
// key events. Pure, so that each mapping is tested without a window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/console_device.h"

namespace quadrell {

// What a press does to the window itself, not to the program. Read by the
// key's position (its scancode), so that the shortcuts stand where they
// are under every keyboard layout.
enum class WindowShortcut : std::uint8_t {
  kNone,
  kFullScreen,      // Alt-Enter, F11
  kAspect,          // Alt-A: the 4:3 picture, or back
  kCopy,            // Ctrl-Shift-C: the selected cells to the clipboard
  kPasteClipboard,  // Ctrl-Shift-V, Shift-Insert
};
WindowShortcut ShortcutOfPress(const SDL_Keysym& keysym);

// The key of a key-press event, or nothing when the press has no key of
// its own (a letter without Ctrl arrives as text instead; a modifier alone).
// Ctrl with a letter is read by the key's position, as the PC keyboard's
// scan codes gave it, so Ctrl-C is the break under every layout.
std::optional<Key> KeyOfPress(const SDL_Keysym& keysym);

// The keys of a text event: a character code page 437 lacks, or one that
// would act as a control code, is an extended key without function, so
// that line entry refuses it with the bell.
std::vector<Key> KeysOfText(std::string_view utf8);

// The keys of pasted text, as if typed: its first line only, so that a
// paste never presses ENTER; a tab is the Tab key; every other control code
// (an Esc, a Ctrl-C) is refused with the bell, never acted on.
std::vector<Key> KeysOfPaste(std::string_view utf8);

}  // namespace quadrell
