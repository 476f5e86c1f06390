#include "console/memory_console.h"

namespace quadrell {

MemoryConsole::MemoryConsole() : DeviceConsole(memory, [this] { return memory.now(); }) {}

void MemoryConsole::Type(std::string_view text) {
  for (const char c : text) {
    Type(Key::Char(static_cast<std::uint8_t>(c)));
  }
}

void MemoryConsole::Type(Key key) {
  memory.AddBurst({key});
}

void MemoryConsole::Paste(std::string_view text) {
  std::vector<Key> keys;
  for (const char c : text) {
    keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
  }
  PasteKeys(keys);
}

// The traits are read when the console is made; a test changes them
// before anything is drawn or read.
void MemoryConsole::SetInteractive(bool interactive) {
  DeviceTraits traits = memory.traits();
  traits.keyboardIsConsole = interactive;
  traits.showsScreen = interactive;
  memory.SetTraits(traits);
}

// False means a key was wanted after the last burst; other exception types pass through.
bool RunUntilWaiting(Console& console, const std::function<void(Console&)>& procedure) {
  try {
    procedure(console);
    return true;
  } catch (const KeysExhausted&) {
    return false;
  }
}

}  // namespace quadrell
