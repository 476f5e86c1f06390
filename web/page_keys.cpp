#include "web/page_keys.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "console/cp437.h"

namespace quadrell {
namespace {

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}
constexpr Key kOtherKey = Ext(ExtendedKey::kOther);

// A key that is not a character, by the name the browser gives it,
// unmodified and with Ctrl.
struct NamedKey {
  std::string_view name;
  Key plain;
  Key ctrl;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", Key::Char(13), kOtherKey},
    {"Escape", Key::Char(27), kOtherKey},
    {"Backspace", Key::Char(8), kOtherKey},
    {"Tab", Key::Char(9), kOtherKey},
    {"ArrowLeft", Ext(ExtendedKey::kLeft), Ext(ExtendedKey::kCtrlLeft)},
    {"ArrowRight", Ext(ExtendedKey::kRight), Ext(ExtendedKey::kCtrlRight)},
    {"ArrowUp", Ext(ExtendedKey::kUp), kOtherKey},
    {"ArrowDown", Ext(ExtendedKey::kDown), kOtherKey},
    {"Home", Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {"End", Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    {"PageUp", kOtherKey, kOtherKey},
    {"PageDown", kOtherKey, Ext(ExtendedKey::kCtrlPageDown)},
    {"Insert", Ext(ExtendedKey::kInsert), kOtherKey},
    {"Delete", Ext(ExtendedKey::kDelete), kOtherKey},
    {"F1", Ext(ExtendedKey::kF1), kOtherKey},
    {"F2", Ext(ExtendedKey::kF2), kOtherKey},
    {"F3", Ext(ExtendedKey::kF3), kOtherKey},
    {"F4", Ext(ExtendedKey::kF4), kOtherKey},
    {"F5", Ext(ExtendedKey::kF5), kOtherKey},
    {"F6", Ext(ExtendedKey::kF6), kOtherKey},
    {"F7", Ext(ExtendedKey::kF7), kOtherKey},
    {"F8", Ext(ExtendedKey::kF8), kOtherKey},
    {"F9", Ext(ExtendedKey::kF9), kOtherKey},
    {"F10", Ext(ExtendedKey::kF10), kOtherKey},
    {"F11", Ext(ExtendedKey::kF11), kOtherKey},
    {"F12", Ext(ExtendedKey::kF12), kOtherKey},
    // Pause alone does nothing; Ctrl-Pause is the PC's Ctrl-Break, which
    // browsers name Cancel.
    {"Pause", kOtherKey, Ext(ExtendedKey::kBreak)},
    {"Cancel", Ext(ExtendedKey::kBreak), Ext(ExtendedKey::kBreak)},
};

// Ctrl with a letter or one of [ \ ] ^ _ gives its ASCII control code, by
// the key's place, so that Ctrl-C is break on every layout.
std::optional<Key> ControlCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return Key::Char(static_cast<std::uint8_t>(code[3] - 'A' + 1));
  }
  constexpr std::pair<std::string_view, std::uint8_t> kPunctuation[] = {
      {"BracketLeft", 27}, {"Backslash", 28}, {"BracketRight", 29}, {"Digit6", 30}, {"Minus", 31},
  };
  for (const auto& [place, control] : kPunctuation) {
    if (code == place) {
      return Key::Char(control);
    }
  }
  return std::nullopt;
}

// The one Unicode character that `text` holds as UTF-8, if it holds one.
std::optional<char32_t> SingleCharacter(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 0;
  if (length == 0 || text.size() != length) {
    return std::nullopt;
  }
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) {
      return std::nullopt;
    }
    point = (point << 6) | (next & 0x3F);
  }
  return point;
}

}  // namespace

std::optional<Key> KeyOfKeydown(std::string_view key, std::string_view code,
                                KeyModifiers modifiers) {
  const auto named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                  [key](const NamedKey& entry) { return entry.name == key; });
  if (named != std::end(kNamedKeys)) {
    return modifiers.ctrl ? named->ctrl : named->plain;
  }
  const std::optional<char32_t> character = SingleCharacter(key);
  // Ctrl and Alt together are AltGr on many layouts: its character counts.
  const bool altGraph = modifiers.ctrl && modifiers.alt;
  if (modifiers.ctrl && !altGraph) {
    return ControlCode(code);
  }
  if (modifiers.alt && !altGraph) {
    // Alt with a key gives an extended key without function.
    return character ? std::optional<Key>(kOtherKey) : std::nullopt;
  }
  if (!character) {
    return std::nullopt;
  }
  // A character code page 437 lacks, or one that would act as a control
  // code, is refused by line entry with the bell.
  const std::optional<std::uint8_t> cp437 = UnicodeToCp437(*character);
  return cp437 && *cp437 >= 32 ? Key::Char(*cp437) : kOtherKey;
}

}  // namespace quadrell
