/*
 * Turns a key script into a list of keys and types them on a memory console. ParseKeys walks the
 * script once, sends each braced name to NamedKey and takes any other byte as a character key.
 * NamedKey works out control codes by arithmetic and finds the rest in a table. A bad script
 * throws std::invalid_argument, and since TypeKeys parses the whole script first, no key is typed
 * in that case.
 */
#include "tests/support/maps/key_script.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace quadrell::testing {
namespace {

const std::pair<std::string_view, Key> kNamedKeys[] = {
    {"Enter", Key::Char(13)},
    {"Esc", Key::Char(27)},
    {"BS", Key::Char(8)},
    {"Tab", Key::Char(9)},
    {"Left", Key::Extended(ExtendedKey::kLeft)},
    {"Right", Key::Extended(ExtendedKey::kRight)},
    {"Up", Key::Extended(ExtendedKey::kUp)},
    {"Down", Key::Extended(ExtendedKey::kDown)},
    {"Home", Key::Extended(ExtendedKey::kHome)},
    {"End", Key::Extended(ExtendedKey::kEnd)},
    {"Ins", Key::Extended(ExtendedKey::kInsert)},
    {"Del", Key::Extended(ExtendedKey::kDelete)},
    {"F1", Key::Extended(ExtendedKey::kF1)},
    {"F2", Key::Extended(ExtendedKey::kF2)},
    {"F3", Key::Extended(ExtendedKey::kF3)},
    {"F4", Key::Extended(ExtendedKey::kF4)},
    {"F5", Key::Extended(ExtendedKey::kF5)},
    {"F6", Key::Extended(ExtendedKey::kF6)},
    {"F7", Key::Extended(ExtendedKey::kF7)},
    {"F8", Key::Extended(ExtendedKey::kF8)},
    {"F9", Key::Extended(ExtendedKey::kF9)},
    {"F10", Key::Extended(ExtendedKey::kF10)},
    {"F11", Key::Extended(ExtendedKey::kF11)},
    {"F12", Key::Extended(ExtendedKey::kF12)},
    {"CtrlLeft", Key::Extended(ExtendedKey::kCtrlLeft)},
    {"CtrlRight", Key::Extended(ExtendedKey::kCtrlRight)},
    {"CtrlHome", Key::Extended(ExtendedKey::kCtrlHome)},
    {"CtrlEnd", Key::Extended(ExtendedKey::kCtrlEnd)},
    {"CtrlPgDn", Key::Extended(ExtendedKey::kCtrlPageDown)},
    {"Break", Key::Extended(ExtendedKey::kBreak)},
    {"Other", Key::Extended(ExtendedKey::kOther)},
};

// The match is exact and case-sensitive, so {enter} throws, as does the empty name {}.
Key NamedKey(std::string_view name) {
  // Control codes come from the distance to '@': ^C gives 67 - 64 = 3, and the range runs from ^@
  // = 0 to ^_ = 31. A lower-case ^c falls outside it, is not in the table either, and throws.
  if (name.size() == 2 && name[0] == '^' && name[1] >= '@' && name[1] <= '_') {
    return Key::Char(static_cast<std::uint8_t>(name[1] - '@'));
  }
  for (const auto& [keyName, key] : kNamedKeys) {
    if (keyName == name) {
      return key;
    }
  }
  throw std::invalid_argument("unknown key name {" + std::string(name) + "}");
}

}  // namespace

std::vector<Key> ParseKeys(std::string_view script) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    // The doubled brace has to be tested first, or its first half would be taken as the start of a
    // key name. A '}' outside a name needs no doubling and stands for itself.
    if (script[i] == '{' && i + 1 < script.size() && script[i + 1] == '{') {
      keys.push_back(Key::Char('{'));
      ++i;
    } else if (script[i] == '{') {
      const std::size_t close = script.find('}', i);
      if (close == std::string_view::npos) {
        throw std::invalid_argument("unclosed { in key script");
      }
      keys.push_back(NamedKey(script.substr(i + 1, close - i - 1)));
      // Stops on the closing brace and lets the loop's ++i step past it. In "12{Left}3" the brace
      // opens at 2 and closes at 7, the name is the 4 characters from 3, and reading resumes at 8.
      i = close;
    } else {
      keys.push_back(Key::Char(static_cast<std::uint8_t>(script[i])));
    }
  }
  return keys;
}

void TypeKeys(MemoryConsole& console, std::string_view script) {
  for (const Key key : ParseKeys(script)) {
    console.Type(key);
  }
}

}  // namespace quadrell::testing
