/*
 * Turns SDL key presses, typed text and pasted text into the program's keys, through constant
 * tables and functions that keep no state. A press is first sought by its keycode in the tables,
 * then by its scancode as a control code; an empty result means that the press itself gives no
 * key. Text is decoded from UTF-8 one character at a time and yields one key for each. Pasted text
 * is cut to one line and split at its tabs, and the pieces between them take the path of typed
 * text.
 */
#include "sdl/window_keys.h"

#include <algorithm>
#include <span>

#include "console/cp437.h"

namespace quadrell {
namespace {

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}
// Not the same as no key: a table entry with this value ends the search, while std::nullopt lets
// KeyOfPress go on to its next step.
constexpr Key kOtherKey = Ext(ExtendedKey::kOther);

// A key that is not a character, unmodified and with Ctrl.
struct PressKey {
  // A keycode, so it follows the keyboard layout, unlike the scancodes that ControlCode and
  // ShortcutOfPress compare.
  SDL_Keycode key;
  Key plain;
  Key ctrl;
};

constexpr PressKey kPressKeys[] = {
    {SDLK_RETURN, Key::Char(13), kOtherKey},
    {SDLK_KP_ENTER, Key::Char(13), kOtherKey},
    {SDLK_ESCAPE, Key::Char(27), kOtherKey},
    {SDLK_BACKSPACE, Key::Char(8), kOtherKey},
    {SDLK_TAB, Key::Char(9), kOtherKey},
    {SDLK_LEFT, Ext(ExtendedKey::kLeft), Ext(ExtendedKey::kCtrlLeft)},
    {SDLK_RIGHT, Ext(ExtendedKey::kRight), Ext(ExtendedKey::kCtrlRight)},
    {SDLK_UP, Ext(ExtendedKey::kUp), kOtherKey},
    {SDLK_DOWN, Ext(ExtendedKey::kDown), kOtherKey},
    {SDLK_HOME, Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {SDLK_END, Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    {SDLK_PAGEUP, kOtherKey, kOtherKey},
    {SDLK_PAGEDOWN, kOtherKey, Ext(ExtendedKey::kCtrlPageDown)},
    {SDLK_INSERT, Ext(ExtendedKey::kInsert), kOtherKey},
    {SDLK_DELETE, Ext(ExtendedKey::kDelete), kOtherKey},
    {SDLK_F1, Ext(ExtendedKey::kF1), kOtherKey},
    {SDLK_F2, Ext(ExtendedKey::kF2), kOtherKey},
    {SDLK_F3, Ext(ExtendedKey::kF3), kOtherKey},
    {SDLK_F4, Ext(ExtendedKey::kF4), kOtherKey},
    {SDLK_F5, Ext(ExtendedKey::kF5), kOtherKey},
    {SDLK_F6, Ext(ExtendedKey::kF6), kOtherKey},
    {SDLK_F7, Ext(ExtendedKey::kF7), kOtherKey},
    {SDLK_F8, Ext(ExtendedKey::kF8), kOtherKey},
    {SDLK_F9, Ext(ExtendedKey::kF9), kOtherKey},
    {SDLK_F10, Ext(ExtendedKey::kF10), kOtherKey},
    {SDLK_F11, Ext(ExtendedKey::kF11), kOtherKey},
    {SDLK_F12, Ext(ExtendedKey::kF12), kOtherKey},
    // Pause alone does nothing; Ctrl-Pause is the PC's Ctrl-Break.
    {SDLK_PAUSE, kOtherKey, Ext(ExtendedKey::kBreak)},
};

// The keypad with Num Lock off acts as the grey keys; with it on, its
// digits arrive as text.
constexpr PressKey kKeypadKeys[] = {
    {SDLK_KP_4, Ext(ExtendedKey::kLeft), Ext(ExtendedKey::kCtrlLeft)},
    {SDLK_KP_6, Ext(ExtendedKey::kRight), Ext(ExtendedKey::kCtrlRight)},
    {SDLK_KP_8, Ext(ExtendedKey::kUp), kOtherKey},
    {SDLK_KP_2, Ext(ExtendedKey::kDown), kOtherKey},
    {SDLK_KP_7, Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {SDLK_KP_1, Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    {SDLK_KP_9, kOtherKey, kOtherKey},
    {SDLK_KP_3, kOtherKey, Ext(ExtendedKey::kCtrlPageDown)},
    {SDLK_KP_0, Ext(ExtendedKey::kInsert), kOtherKey},
    {SDLK_KP_PERIOD, Ext(ExtendedKey::kDelete), kOtherKey},
};

// Ctrl with a letter or one of [ \ ] ^ _ gives its ASCII control code,
// since no text event comes for it; the key is the one in that place on
// the US layout.
std::optional<Key> ControlCode(SDL_Scancode key) {
  // SDL numbers the scancodes of A to Z in sequence, so the distance from A gives the code: C is 2
  // after A, hence 3.
  if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) {
    return Key::Char(static_cast<std::uint8_t>(key - SDL_SCANCODE_A + 1));
  }
  // On the US layout ^ and _ share their keys with 6 and -. Shift is not looked at, so Ctrl-6
  // gives 30 with or without it.
  constexpr std::pair<SDL_Scancode, std::uint8_t> kPunctuation[] = {
      {SDL_SCANCODE_LEFTBRACKET, 27}, {SDL_SCANCODE_BACKSLASH, 28}, {SDL_SCANCODE_RIGHTBRACKET, 29},
      {SDL_SCANCODE_6, 30},           {SDL_SCANCODE_MINUS, 31},
  };
  for (const auto& [symbol, code] : kPunctuation) {
    if (key == symbol) {
      return Key::Char(code);
    }
  }
  return std::nullopt;
}

std::optional<Key> Lookup(std::span<const PressKey> table, SDL_Keycode key, bool ctrl) {
  const auto it = std::find_if(table.begin(), table.end(),
                               [key](const PressKey& entry) { return entry.key == key; });
  if (it == table.end()) {
    return std::nullopt;
  }
  return ctrl ? it->ctrl : it->plain;
}

// Decodes one UTF-8 character at `text[i]`, moving `i` past it. SDL hands
// over valid UTF-8; a broken byte counts as one character that is refused.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  // The caller must ensure that `i` is inside the text. The lead byte is always consumed, so a
  // loop over broken text still ends.
  const auto lead = static_cast<unsigned char>(text[i++]);
  // The number of bytes that follow the lead; -1 marks a continuation byte standing where a
  // character should start.
  const int length = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (length < 0) {
    return 0xFFFD;
  }
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following
  // bytes. For C3 A9, 0xC3 leaves 3, and (3 << 6) | 0x29 is 0xE9.
  char32_t point = length == 0 ? lead : lead & (0x3F >> length);
  for (int n = 0; n < length; ++n) {
    // The byte that breaks the sequence is not consumed; it starts the next character. E2 41 thus
    // gives 0xFFFD and then the letter A.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      return 0xFFFD;
    }
    point = (point << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return point;
}

// Masks such as KMOD_CTRL join the left and right key's bits, so one bit in common is enough; a
// test for equality would need both keys held.
bool Held(Uint16 modifiers, Uint16 mask) {
  return (modifiers & mask) != 0;
}

}  // namespace

WindowShortcut ShortcutOfPress(const SDL_Keysym& keysym) {
  const Uint16 modifiers = keysym.mod;
  const bool ctrl = Held(modifiers, KMOD_CTRL);
  const bool alt = Held(modifiers, KMOD_ALT);
  const bool shift = Held(modifiers, KMOD_SHIFT);
  const SDL_Scancode key = keysym.scancode;
  const bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
  // Shift does not matter with Alt-Enter, but F11 must be unmodified.
  if ((alt && !ctrl && enter) || (key == SDL_SCANCODE_F11 && !ctrl && !alt && !shift)) {
    return WindowShortcut::kFullScreen;
  }
  if (alt && !ctrl && !shift && key == SDL_SCANCODE_A) {
    return WindowShortcut::kAspect;
  }
  if (ctrl && shift && !alt && key == SDL_SCANCODE_C) {
    return WindowShortcut::kCopy;
  }
  if ((ctrl && shift && !alt && key == SDL_SCANCODE_V) ||
      (shift && !ctrl && !alt && key == SDL_SCANCODE_INSERT)) {
    return WindowShortcut::kPasteClipboard;
  }
  return WindowShortcut::kNone;
}

std::optional<Key> KeyOfPress(const SDL_Keysym& keysym) {
  const SDL_Keycode key = keysym.sym;
  const Uint16 modifiers = keysym.mod;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  if (const auto found = Lookup(kPressKeys, key, ctrl)) {
    return found;
  }
  // The keypad's Enter is in kPressKeys, so Num Lock does not affect it.
  if ((modifiers & KMOD_NUM) == 0) {
    if (const auto found = Lookup(kKeypadKeys, key, ctrl)) {
      return found;
    }
  }
  // Ctrl together with Alt gives no control code; some systems report AltGr as that pair, and its
  // characters arrive as text.
  if (ctrl && (modifiers & KMOD_ALT) == 0) {
    return ControlCode(keysym.scancode);
  }
  return std::nullopt;
}

std::vector<Key> KeysOfText(std::string_view utf8) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<std::uint8_t> code = UnicodeToCp437(NextCodePoint(utf8, i));
    // Code page 437 has pictures below 32 too, but as keys those codes would act as controls, such
    // as 13 for Enter.
    keys.push_back(code && *code >= 32 ? Key::Char(*code) : kOtherKey);
  }
  return keys;
}

std::vector<Key> KeysOfPaste(std::string_view utf8) {
  // Without a line break find_first_of gives npos, and the minimum takes the whole text. A paste
  // that starts with a line break gives no keys.
  const std::string_view line = utf8.substr(0, std::min(utf8.find_first_of("\r\n"), utf8.size()));
  std::vector<Key> keys;
  std::size_t start = 0;
  // Tabs are split off here because KeysOfText would refuse them. "a\tb" gives a, Tab, b; after a
  // final tab `start` equals the size, where substr still gives an empty piece.
  for (std::size_t tab = line.find('\t'); start <= line.size();
       start = tab + 1, tab = line.find('\t', start)) {
    const std::vector<Key> part = KeysOfText(line.substr(start, tab - start));
    keys.insert(keys.end(), part.begin(), part.end());
    // Must leave before the loop's step: npos + 1 wraps to 0 and the line would start over without
    // end.
    if (tab == std::string_view::npos) {
      break;
    }
    keys.push_back(Key::Char(9));
  }
  return keys;
}

}  // namespace quadrell
