// Reads what describes the terminal the program runs in: the terminfo entry
// of TERM (through the system's terminfo library) and the character set of
// the user's locale. Read once at start; the weighing of it is pure
// (terminal/terminal_capabilities).
#pragma once

#include <optional>
#include <string>

#include "terminal/terminal_capabilities.h"

namespace quadrell {

struct TerminalDescription {
  TerminfoEntry entry;
  TerminalEnvironment environment;
};

// The description for TERM as the environment has it, or nothing with
// `problem` saying why (no TERM, no entry for it, an entry that cannot
// place the cursor); whatever it quotes of TERM is safe to show.
std::optional<TerminalDescription> ReadTerminalDescription(std::string& problem);
// The capabilities the program uses of the entry that the terminfo library
// has loaded (setupterm).
TerminfoEntry ReadLoadedEntry();

}  // namespace quadrell
