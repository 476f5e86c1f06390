/*
 * Checks how a browser's keydown, given as its key text, its code and the modifiers held, becomes
 * the key the program reads. One table holds the cases and one loop passes each to KeyOfKeydown
 * and compares the whole optional result, so a new case needs only a new line in the table. The
 * cases share no state and their order does not matter.
 */
#include "web/page_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quadrell {
namespace {

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}
// The result for a key that reaches the program but has no function there, as opposed to
// std::nullopt, where the program gets no key.
constexpr Key kOther = Ext(ExtendedKey::kOther);
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kShift{.shift = true};
// AltGr is Ctrl and Alt together, so the mapping must look at the pair before it treats either
// alone: with it KeyQ gives '@', while Alt alone with KeyX gives kOther.
constexpr KeyModifiers kAltGraph{.ctrl = true, .alt = true};

TEST(PageKeys, KeydownsAsTheProgramsKeys) {
  struct Case {
    std::string_view key;
    std::string_view code;
    KeyModifiers modifiers;
    std::optional<Key> expected;
  };
  // Ctrl with a letter gives its place in the alphabet, taken from the code and not from the key:
  // KeyC gives 3 even when the layout puts "j" there, and KeyZ gives 26. Without Ctrl the key text
  // decides, so é, two bytes in UTF-8, becomes the single byte 0x82.
  const Case cases[] = {
      // Named keys, plain and with Ctrl.
      {"Enter", "Enter", kNone, Key::Char(13)},
      {"Enter", "NumpadEnter", kNone, Key::Char(13)},
      {"Escape", "Escape", kNone, Key::Char(27)},
      {"Backspace", "Backspace", kNone, Key::Char(8)},
      {"Tab", "Tab", kShift, Key::Char(9)},
      {"ArrowLeft", "ArrowLeft", kNone, Ext(ExtendedKey::kLeft)},
      {"ArrowLeft", "Numpad4", kCtrl, Ext(ExtendedKey::kCtrlLeft)},
      {"ArrowRight", "ArrowRight", kCtrl, Ext(ExtendedKey::kCtrlRight)},
      {"Home", "Home", kCtrl, Ext(ExtendedKey::kCtrlHome)},
      {"End", "End", kNone, Ext(ExtendedKey::kEnd)},
      {"PageDown", "PageDown", kCtrl, Ext(ExtendedKey::kCtrlPageDown)},
      {"PageUp", "PageUp", kNone, kOther},
      {"Insert", "Insert", kNone, Ext(ExtendedKey::kInsert)},
      {"Delete", "NumpadDecimal", kNone, Ext(ExtendedKey::kDelete)},
      {"F1", "F1", kNone, Ext(ExtendedKey::kF1)},
      {"F12", "F12", kNone, Ext(ExtendedKey::kF12)},
      {"F5", "F5", kCtrl, kOther},
      {"Pause", "Pause", kNone, kOther},
      {"Pause", "Pause", kCtrl, Ext(ExtendedKey::kBreak)},
      {"Cancel", "Pause", kCtrl, Ext(ExtendedKey::kBreak)},
      // Ctrl by the key's place, whatever the layout puts there.
      {"c", "KeyC", kCtrl, Key::Char(3)},
      {"C", "KeyC", {.ctrl = true, .shift = true}, Key::Char(3)},
      {"j", "KeyC", kCtrl, Key::Char(3)},
      {"z", "KeyZ", kCtrl, Key::Char(26)},
      {"[", "BracketLeft", kCtrl, Key::Char(27)},
      {"-", "Minus", kCtrl, Key::Char(31)},
      {"1", "Digit1", kCtrl, std::nullopt},
      // Alt gives a key without function; AltGr's character counts.
      {"x", "KeyX", kAlt, kOther},
      {"@", "KeyQ", kAltGraph, Key::Char('@')},
      // Characters by the key, in code page 437.
      {"1", "Digit1", kNone, Key::Char('1')},
      {"E", "KeyE", kShift, Key::Char('E')},
      {".", "NumpadDecimal", kNone, Key::Char('.')},
      {"\xC3\xA9", "", kNone, Key::Char(0x82)},  // é
      {"\xE2\x82\xAC", "", kNone, kOther},       // € is not in code page 437
      // Keys with nothing for the program.
      {"Shift", "ShiftLeft", kShift, std::nullopt},
      {"Dead", "BracketLeft", kNone, std::nullopt},
      {"ab", "", kNone, std::nullopt},
      {"", "", kNone, std::nullopt},
  };
  for (const Case& c : cases) {
    // The message names key and code because all cases share this line, and a failure would not
    // otherwise show which one it was.
    EXPECT_EQ(KeyOfKeydown(c.key, c.code, c.modifiers), c.expected)
        << "key \"" << c.key << "\", code " << c.code;
  }
}

}  // namespace
}  // namespace quadrell
