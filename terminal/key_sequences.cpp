#include "terminal/key_sequences.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace quadrell {
namespace {

// xterm modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
constexpr int kNoModifier = 1;
constexpr int kCtrlModifier = 5;

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}
constexpr Key kOtherKey = Key::Extended(ExtendedKey::kOther);

// The keys of CSI <number> ; <modifier> <final> and SS3 <modifier> <final>,
// unmodified and with Ctrl. Every modifier other than Ctrl, and every
// sequence not in the table, is an extended key without function.
struct SequenceKey {
  char introducer;  // '[' (CSI), 'O' (SS3) or 0 for both
  int number;       // first parameter; 1 when absent
  char final;
  Key plain;
  Key ctrl;
};

constexpr SequenceKey kSequenceKeys[] = {
    // Cursor keys, Home and End: xterm normal and application modes.
    {0, 1, 'A', Ext(ExtendedKey::kUp), kOtherKey},
    {0, 1, 'B', Ext(ExtendedKey::kDown), kOtherKey},
    {0, 1, 'C', Ext(ExtendedKey::kRight), Ext(ExtendedKey::kCtrlRight)},
    {0, 1, 'D', Ext(ExtendedKey::kLeft), Ext(ExtendedKey::kCtrlLeft)},
    {0, 1, 'H', Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {0, 1, 'F', Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    // F1-F4 as SS3 P-S (and CSI 1;<mod> P-S when modified).
    {0, 1, 'P', Ext(ExtendedKey::kF1), kOtherKey},
    {0, 1, 'Q', Ext(ExtendedKey::kF2), kOtherKey},
    {0, 1, 'R', Ext(ExtendedKey::kF3), kOtherKey},
    {0, 1, 'S', Ext(ExtendedKey::kF4), kOtherKey},
    // VT220 editing keys; 7 and 8 are rxvt's Home and End.
    {'[', 1, '~', Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {'[', 2, '~', Ext(ExtendedKey::kInsert), kOtherKey},
    {'[', 3, '~', Ext(ExtendedKey::kDelete), kOtherKey},
    {'[', 4, '~', Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    {'[', 6, '~', kOtherKey, Ext(ExtendedKey::kCtrlPageDown)},
    {'[', 7, '~', Ext(ExtendedKey::kHome), Ext(ExtendedKey::kCtrlHome)},
    {'[', 8, '~', Ext(ExtendedKey::kEnd), Ext(ExtendedKey::kCtrlEnd)},
    // VT220 function keys.
    {'[', 11, '~', Ext(ExtendedKey::kF1), kOtherKey},
    {'[', 12, '~', Ext(ExtendedKey::kF2), kOtherKey},
    {'[', 13, '~', Ext(ExtendedKey::kF3), kOtherKey},
    {'[', 14, '~', Ext(ExtendedKey::kF4), kOtherKey},
    {'[', 15, '~', Ext(ExtendedKey::kF5), kOtherKey},
    {'[', 17, '~', Ext(ExtendedKey::kF6), kOtherKey},
    {'[', 18, '~', Ext(ExtendedKey::kF7), kOtherKey},
    {'[', 19, '~', Ext(ExtendedKey::kF8), kOtherKey},
    {'[', 20, '~', Ext(ExtendedKey::kF9), kOtherKey},
    {'[', 21, '~', Ext(ExtendedKey::kF10), kOtherKey},
    {'[', 23, '~', Ext(ExtendedKey::kF11), kOtherKey},
    {'[', 24, '~', Ext(ExtendedKey::kF12), kOtherKey},
    // The numeric keypad in application mode types its characters.
    {'O', 1, 'M', Key::Char('\r'), kOtherKey},
    {'O', 1, 'X', Key::Char('='), kOtherKey},
    {'O', 1, 'j', Key::Char('*'), kOtherKey},
    {'O', 1, 'k', Key::Char('+'), kOtherKey},
    {'O', 1, 'l', Key::Char(','), kOtherKey},
    {'O', 1, 'm', Key::Char('-'), kOtherKey},
    {'O', 1, 'n', Key::Char('.'), kOtherKey},
    {'O', 1, 'o', Key::Char('/'), kOtherKey},
    {'O', 1, 'p', Key::Char('0'), kOtherKey},
    {'O', 1, 'q', Key::Char('1'), kOtherKey},
    {'O', 1, 'r', Key::Char('2'), kOtherKey},
    {'O', 1, 's', Key::Char('3'), kOtherKey},
    {'O', 1, 't', Key::Char('4'), kOtherKey},
    {'O', 1, 'u', Key::Char('5'), kOtherKey},
    {'O', 1, 'v', Key::Char('6'), kOtherKey},
    {'O', 1, 'w', Key::Char('7'), kOtherKey},
    {'O', 1, 'x', Key::Char('8'), kOtherKey},
    {'O', 1, 'y', Key::Char('9'), kOtherKey},
};

// rxvt spells the Ctrl forms with their own final bytes: CSI n ^ is
// CSI n;5 ~ and SS3 a-d are the Ctrl cursor keys.
struct FinalAlias {
  char introducer;
  char final;
  char meaning;
  int modifier;
};

constexpr FinalAlias kFinalAliases[] = {
    {'[', '^', '~', kCtrlModifier}, {'O', 'a', 'A', kCtrlModifier}, {'O', 'b', 'B', kCtrlModifier},
    {'O', 'c', 'C', kCtrlModifier}, {'O', 'd', 'D', kCtrlModifier},
};

// Bracketed paste markers: not keys at all.
constexpr int kPasteMarkers[] = {200, 201};

// Linux console F1-F5: CSI [ A .. CSI [ E.
constexpr std::array<ExtendedKey, 5> kLinuxFunctionKeys = {
    ExtendedKey::kF1, ExtendedKey::kF2, ExtendedKey::kF3, ExtendedKey::kF4, ExtendedKey::kF5};

// The parameters of a sequence: numbers separated by ';'. Anything else in
// them (private markers, sub-parameters) makes them unusable.
std::optional<std::vector<int>> ParseParameters(std::string_view text) {
  std::vector<int> numbers;
  if (text.empty()) {
    return numbers;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    int value = 0;  // an empty field takes its default
    if (!field.empty()) {
      const auto [ptr, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc() || ptr != field.data() + field.size()) {
        return std::nullopt;
      }
    }
    numbers.push_back(value);
    if (end == text.size()) {
      return numbers;
    }
    start = end + 1;
  }
}

// CSI code ; modifier u: a key as the progressive keyboard enhancement
// reports it (Esc, and keys with Ctrl or Alt). Ctrl with a letter or one of
// @[\]^_ is its control code, as a plain keyboard would send it.
Key KeyOfCodePoint(const std::vector<int>& numbers) {
  if (numbers.empty() || numbers.size() > 2) {
    return kOtherKey;
  }
  const int code = numbers[0];
  const int modifier = numbers.size() > 1 && numbers[1] != 0 ? numbers[1] : kNoModifier;
  if (modifier == kNoModifier && code >= 0 && code < 127) {
    return Key::Char(static_cast<std::uint8_t>(code));
  }
  if (modifier == kNoModifier && code == 127) {
    return Key::Char(8);  // Backspace, as DEL is
  }
  if (modifier == kCtrlModifier && code >= 'a' && code <= 'z') {
    return Key::Char(static_cast<std::uint8_t>(code - 'a' + 1));
  }
  if (modifier == kCtrlModifier && code >= '@' && code <= '_') {
    return Key::Char(static_cast<std::uint8_t>(code - '@'));
  }
  return kOtherKey;
}

}  // namespace

Key KeyOfSequence(char introducer, std::string_view parameters, char final) {
  if (introducer == '[' && final == 'u') {
    const std::optional<std::vector<int>> numbers = ParseParameters(parameters);
    return numbers ? KeyOfCodePoint(*numbers) : kOtherKey;
  }
  int modifier = kNoModifier;
  for (const FinalAlias& alias : kFinalAliases) {
    if (alias.introducer == introducer && alias.final == final) {
      final = alias.meaning;
      modifier = alias.modifier;
    }
  }
  const std::optional<std::vector<int>> numbers = ParseParameters(parameters);
  const std::size_t most = introducer == 'O' ? 1 : 2;
  if (!numbers || numbers->size() > most) {
    return kOtherKey;
  }
  int number = 1;
  if (introducer == '[' && !numbers->empty() && (*numbers)[0] != 0) {
    number = (*numbers)[0];
  }
  // SS3 carries only a modifier (ESC O 5 P); CSI has it second.
  const std::size_t modifierIndex = introducer == 'O' ? 0 : 1;
  if (numbers->size() > modifierIndex && (*numbers)[modifierIndex] > kNoModifier) {
    if (modifier != kNoModifier) {
      return kOtherKey;
    }
    modifier = (*numbers)[modifierIndex];
  }
  for (const SequenceKey& entry : kSequenceKeys) {
    if ((entry.introducer == 0 || entry.introducer == introducer) && entry.number == number &&
        entry.final == final) {
      if (modifier == kNoModifier) {
        return entry.plain;
      }
      return modifier == kCtrlModifier ? entry.ctrl : kOtherKey;
    }
  }
  return kOtherKey;
}

Key LinuxFunctionKey(char final) {
  const auto index = static_cast<std::size_t>(final - 'A');
  return final >= 'A' && index < kLinuxFunctionKeys.size() ? Ext(kLinuxFunctionKeys[index])
                                                           : kOtherKey;
}

bool IsPasteMarker(std::string_view parameters) {
  const std::optional<std::vector<int>> numbers = ParseParameters(parameters);
  if (!numbers || numbers->size() != 1) {
    return false;
  }
  for (const int marker : kPasteMarkers) {
    if ((*numbers)[0] == marker) {
      return true;
    }
  }
  return false;
}

}  // namespace quadrell
