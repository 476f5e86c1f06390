#include "posix/terminal_description.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>
// After the system headers: it defines many short macros.
#include <term.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace quadrell {
namespace {

// Longer than any entry's name: not looked up.
constexpr std::size_t kMaxEntryName = 128;

// What looking a name up in the terminfo database found.
enum class Lookup { kLoaded, kHardCopy, kGenericOrMissing };

// A name that could be a path, or that no entry can have, is not looked up.
bool LooksLikeEntryName(const std::string& name) {
  return name.size() <= kMaxEntryName && name.find('/') == std::string::npos &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// Looks `name` up in the terminfo database. The library itself declines a
// hard-copy entry (its error 1) and a generic one (error 0, as for a name it
// does not have). Nothing is written to the terminal.
Lookup LoadEntry(const std::string& name) {
  if (!LooksLikeEntryName(name)) {
    return Lookup::kGenericOrMissing;
  }
  int error = 0;
  if (setupterm(name.c_str(), STDOUT_FILENO, &error) == 0 && error == 1) {
    return Lookup::kLoaded;
  }
  return error == 1 ? Lookup::kHardCopy : Lookup::kGenericOrMissing;
}

// Whether the database has an entry file for `name`, where the library
// looks: TERMINFO, ~/.terminfo, TERMINFO_DIRS, then the system's folders;
// each keeps an entry under its first letter, or its code in hexadecimal.
bool EntryFileExists(const std::string& name) {
  std::vector<std::string> folders;
  const auto add = [&folders](const std::string& list) {
    std::size_t start = 0;
    for (std::size_t colon; (colon = list.find(':', start)) != std::string::npos;
         start = colon + 1) {
      folders.push_back(list.substr(start, colon - start));
    }
    folders.push_back(list.substr(start));
  };
  if (const char* terminfo = std::getenv("TERMINFO")) {
    folders.emplace_back(terminfo);
  }
  if (const char* home = std::getenv("HOME")) {
    folders.push_back(std::string(home) + "/.terminfo");
  }
  if (const char* dirs = std::getenv("TERMINFO_DIRS")) {
    add(dirs);
  }
  add("/etc/terminfo:/lib/terminfo:/usr/share/terminfo:/usr/lib/terminfo");
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
    return !folder.empty() && (access((folder + "/" + name[0] + "/" + name).c_str(), R_OK) == 0 ||
                               access((folder + "/" + hex + "/" + name).c_str(), R_OK) == 0);
  });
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
  for (const std::string_view name : kTerminfoNumbers) {
    const std::string key(name);
    // Absent: -1; not a number capability: -2.
    if (const int value = tigetnum(key.c_str()); value >= 0) {
      entry.numbers.emplace(key, value);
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

// The output speed in bits per second, for the entry's padding; a
// pseudo-terminal says 38400.
int OutputBaudRate() {
  termios settings{};
  if (tcgetattr(STDOUT_FILENO, &settings) != 0) {
    return 38400;
  }
  const struct {
    speed_t code;
    int rate;
  } kRates[] = {{B50, 50},         {B75, 75},        {B110, 110},     {B134, 134},
                {B150, 150},       {B200, 200},      {B300, 300},     {B600, 600},
                {B1200, 1200},     {B1800, 1800},    {B2400, 2400},   {B4800, 4800},
                {B9600, 9600},     {B19200, 19200},  {B38400, 38400}, {B57600, 57600},
                {B115200, 115200}, {B230400, 230400}};
  const speed_t code = cfgetospeed(&settings);
  for (const auto& [known, rate] : kRates) {
    if (known == code) {
      return rate;
    }
  }
  return 38400;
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
  Lookup lookup = LoadEntry(term);
  const std::string fallback = FallbackTerminalName(term);
  if (lookup == Lookup::kGenericOrMissing && !fallback.empty() &&
      !(LooksLikeEntryName(term) && EntryFileExists(term))) {
    lookup = LoadEntry(fallback);
  }
  Refusal refusal = Refusal::kNone;
  if (lookup == Lookup::kHardCopy) {
    refusal = Refusal::kHardCopy;
  } else if (lookup == Lookup::kGenericOrMissing) {
    if (!LooksLikeEntryName(term) || !EntryFileExists(term)) {
      problem = "the terminal " + QuotedForMessage(term) + " is not known to terminfo";
      return std::nullopt;
    }
    refusal = Refusal::kGeneric;
  } else {
    description.entry = ReadLoadedEntry();
    del_curterm(cur_term);
    refusal = RefusalOf(description.entry);
  }
  if (refusal != Refusal::kNone) {
    problem =
        "the terminal entry " + QuotedForMessage(term) + " " + std::string(RefusalReason(refusal));
    return std::nullopt;
  }
  // Only for a terminal that is drawn on: loading an unknown locale costs.
  description.environment.codeset = LocaleCodeset();
  description.environment.baudRate = OutputBaudRate();
  return description;
}

}  // namespace quadrell
