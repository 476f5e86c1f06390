#include "posix/terminal_description.h"

#include <langinfo.h>
#include <unistd.h>
// After the system headers: it defines many short macros.
#include <term.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <optional>

namespace quadrell {
namespace {

// Longer than any entry's name: not looked up.
constexpr std::size_t kMaxEntryName = 128;

// Looks `name` up in the terminfo database; true when it has an entry.
// Nothing is written to the terminal. A name that could be a path, or that
// no entry can have, is not looked up.
bool LoadEntry(const std::string& name) {
  if (name.size() > kMaxEntryName || name.find('/') != std::string::npos ||
      std::any_of(name.begin(), name.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
    return false;
  }
  int error = 0;
  return setupterm(name.c_str(), STDOUT_FILENO, &error) == 0 && error == 1;
}

TerminfoEntry ReadLoadedEntry() {
  TerminfoEntry entry;
  for (const std::string_view name : kTerminfoFlags) {
    const std::string key(name);
    if (tigetflag(key.c_str()) > 0) {
      entry.flags.insert(key);
    }
  }
  for (const std::string_view name : kTerminfoStrings) {
    const std::string key(name);
    const char* value = tigetstr(key.c_str());
    // Absent: null; not a string capability: (char*)-1.
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) {
      entry.strings.emplace(key, value);
    }
  }
  return entry;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The character set of the user's LC_CTYPE. Where the locale's name says
// it, the locale is not loaded (that maps some hundred kilobytes and takes
// a good part of the start); otherwise it is loaded, and the program's own
// locale is given back afterwards, so nothing else it does changes.
std::string LocaleCodeset() {
  std::string name;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = Environment(variable);
    if (!name.empty()) {
      break;
    }
  }
  if (const std::optional<std::string> codeset = CodesetOfLocaleName(name)) {
    return *codeset;
  }
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string before = current == nullptr ? "C" : current;
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    codeset = nl_langinfo(CODESET);
  }
  std::setlocale(LC_CTYPE, before.c_str());
  return codeset;
}

}  // namespace

std::optional<TerminalDescription> ReadTerminalDescription(std::string& problem) {
  TerminalDescription description;
  description.environment.term = Environment("TERM");
  description.environment.colorTerm = Environment("COLORTERM");
  const std::string& term = description.environment.term;
  if (term.empty()) {
    problem = "TERM is not set; a terminal that can place the cursor is needed";
    return std::nullopt;
  }
  const std::string fallback = FallbackTerminalName(term);
  if (!LoadEntry(term) && (fallback.empty() || !LoadEntry(fallback))) {
    problem = "the terminal " + QuotedForMessage(term) + " is not known to terminfo";
    return std::nullopt;
  }
  description.entry = ReadLoadedEntry();
  del_curterm(cur_term);
  if (const Refusal refusal = RefusalOf(description.entry); refusal != Refusal::kNone) {
    problem =
        "the terminal entry " + QuotedForMessage(term) + " " + std::string(RefusalReason(refusal));
    return std::nullopt;
  }
  // Only for a terminal that is drawn on: loading an unknown locale costs.
  description.environment.codeset = LocaleCodeset();
  return description;
}

}  // namespace quadrell
