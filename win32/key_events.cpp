#include "win32/key_events.h"

#include "console/cp437.h"

namespace quadrell {
namespace {

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

// The key a virtual key gives alone (Shift makes no difference, as on the
// PC keyboard) and with Ctrl.
struct VirtualKey {
  WORD code;
  ExtendedKey plain;
  ExtendedKey ctrl;
};

constexpr VirtualKey kVirtualKeys[] = {
    {VK_LEFT, ExtendedKey::kLeft, ExtendedKey::kCtrlLeft},
    {VK_RIGHT, ExtendedKey::kRight, ExtendedKey::kCtrlRight},
    {VK_UP, ExtendedKey::kUp, ExtendedKey::kOther},
    {VK_DOWN, ExtendedKey::kDown, ExtendedKey::kOther},
    {VK_HOME, ExtendedKey::kHome, ExtendedKey::kCtrlHome},
    {VK_END, ExtendedKey::kEnd, ExtendedKey::kCtrlEnd},
    {VK_INSERT, ExtendedKey::kInsert, ExtendedKey::kOther},
    {VK_DELETE, ExtendedKey::kDelete, ExtendedKey::kOther},
    {VK_PRIOR, ExtendedKey::kOther, ExtendedKey::kOther},
    {VK_NEXT, ExtendedKey::kOther, ExtendedKey::kCtrlPageDown},
    {VK_CANCEL, ExtendedKey::kBreak, ExtendedKey::kBreak},
};

constexpr ExtendedKey kFunctionKeys[] = {
    ExtendedKey::kF1, ExtendedKey::kF2,  ExtendedKey::kF3,  ExtendedKey::kF4,
    ExtendedKey::kF5, ExtendedKey::kF6,  ExtendedKey::kF7,  ExtendedKey::kF8,
    ExtendedKey::kF9, ExtendedKey::kF10, ExtendedKey::kF11, ExtendedKey::kF12,
};

std::optional<ExtendedKey> FromVirtualKey(WORD code, DWORD state) {
  const bool ctrl = (state & kCtrl) != 0;
  if (code >= VK_F1 && code <= VK_F12) {
    // Shift, Ctrl and Alt with a function key are keys of their own, which
    // line entry gives no function.
    const bool modified = (state & (kCtrl | kAlt | SHIFT_PRESSED)) != 0;
    return modified ? ExtendedKey::kOther : kFunctionKeys[code - VK_F1];
  }
  for (const VirtualKey& key : kVirtualKeys) {
    if (key.code == code) {
      if (key.plain != ExtendedKey::kBreak && (state & kAlt) != 0) {
        return ExtendedKey::kOther;
      }
      return ctrl ? key.ctrl : key.plain;
    }
  }
  return std::nullopt;
}

std::optional<Key> FromCharacter(wchar_t character, DWORD state) {
  const auto unit = static_cast<char32_t>(character);
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    return std::nullopt;  // the second half comes next and is refused
  }
  // Alt without Ctrl makes an Alt combination; Ctrl with Alt is AltGr,
  // which types the character it shows.
  if ((state & kAlt) != 0 && (state & kCtrl) == 0) {
    return Key::Extended(ExtendedKey::kOther);
  }
  if (unit < 0x80) {
    return Key::Char(static_cast<std::uint8_t>(unit));
  }
  // A glyph of a control code would act as that control key, so it is
  // refused like any character that code page 437 lacks.
  const std::optional<std::uint8_t> code = UnicodeToCp437(unit);
  if (!code || *code < 32) {
    return Key::Extended(ExtendedKey::kOther);
  }
  return Key::Char(*code);
}

}  // namespace

std::optional<Key> TranslateKeyEvent(const KEY_EVENT_RECORD& event) {
  if (!event.bKeyDown) {
    return std::nullopt;
  }
  if (const std::optional<ExtendedKey> key =
          FromVirtualKey(event.wVirtualKeyCode, event.dwControlKeyState)) {
    return Key::Extended(*key);
  }
  if (event.uChar.UnicodeChar != 0) {
    return FromCharacter(event.uChar.UnicodeChar, event.dwControlKeyState);
  }
  return std::nullopt;
}

}  // namespace quadrell
