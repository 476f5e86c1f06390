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
#include <limits>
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

bool IsString(const char* value) {
  // Absent: null; cancelled, or not a string capability: (char*)-1.
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

namespace {

// The extensions the program uses, from the entry's own list of them (the
// library's look-up by name goes through every name it knows first).
void ReadExtensions(TerminfoEntry& entry) {
#if NCURSES_XNAMES
  // Sorted: an entry has scores of extensions.
  constexpr std::string_view kFlags[] = {"RGB", "Tc", "XT"};
  constexpr std::string_view kStrings[] = {"Se",    "Ss",   "Sync",  "kDC5",  "kEND5",
                                           "kHOM5", "kIC5", "kLFT5", "kNXT5", "kRIT5"};
  static_assert(std::is_sorted(std::begin(kFlags), std::end(kFlags)) &&
                std::is_sorted(std::begin(kStrings), std::end(kStrings)));
  const auto wanted = [](const auto& names, const char* name) {
    return std::binary_search(std::begin(names), std::end(names), std::string_view(name));
  };
  const int flags = CUR ext_Booleans;
  const int numbers = CUR ext_Numbers;
  const int strings = CUR ext_Strings;
  for (int i = 0; i < flags; ++i) {
    const char* name = CUR ext_Names[i];
    if (wanted(kFlags, name) && CUR Booleans[CUR num_Booleans - flags + i] > 0) {
      entry.flags.emplace(name);
    }
  }
  for (int i = 0; i < strings; ++i) {
    const char* name = CUR ext_Names[flags + numbers + i];
    const char* value = CUR Strings[CUR num_Strings - strings + i];
    if (wanted(kStrings, name) && IsString(value)) {
      entry.strings.emplace(name, value);
    }
  }
#else
  (void)entry;  // a library without extended names has none of them
#endif
}

}  // namespace

// The standard flags and strings are read straight from the loaded entry,
// where the library's names for them say, and go in already sorted;
// looking each up by its name took a good part of the start. The numbers
// are looked up by name.
TerminfoEntry ReadLoadedEntry() {
  TerminfoEntry entry;
  const std::pair<const char*, int> flags[] = {
      {"am", auto_right_margin},    {"bce", back_color_erase},
      {"gn", generic_type},         {"hc", hard_copy},
      {"msgr", move_standout_mode}, {"npc", no_pad_char},
      {"xenl", eat_newline_glitch}, {"xon", xon_xoff}};
  for (const auto& [name, value] : flags) {
    if (value > 0) {
      entry.flags.emplace_hint(entry.flags.end(), name);
    }
  }
  const std::pair<const char*, const char*> strings[] = {{"acsc", acs_chars},
                                                         {"bel", bell},
                                                         {"blink", enter_blink_mode},
                                                         {"bold", enter_bold_mode},
                                                         {"civis", cursor_invisible},
                                                         {"clear", clear_screen},
                                                         {"cnorm", cursor_normal},
                                                         {"cr", carriage_return},
                                                         {"csr", change_scroll_region},
                                                         {"cub", parm_left_cursor},
                                                         {"cub1", cursor_left},
                                                         {"cud", parm_down_cursor},
                                                         {"cud1", cursor_down},
                                                         {"cuf", parm_right_cursor},
                                                         {"cuf1", cursor_right},
                                                         {"cup", cursor_address},
                                                         {"cuu", parm_up_cursor},
                                                         {"cuu1", cursor_up},
                                                         {"cvvis", cursor_visible},
                                                         {"ech", erase_chars},
                                                         {"el", clr_eol},
                                                         {"enacs", ena_acs},
                                                         {"flash", flash_screen},
                                                         {"home", cursor_home},
                                                         {"hpa", column_address},
                                                         {"ich", parm_ich},
                                                         {"ich1", insert_character},
                                                         {"ind", scroll_forward},
                                                         {"indn", parm_index},
                                                         {"ip", insert_padding},
                                                         {"kDC", key_sdc},
                                                         {"kEND", key_send},
                                                         {"kHOM", key_shome},
                                                         {"kIC", key_sic},
                                                         {"kLFT", key_sleft},
                                                         {"kRIT", key_sright},
                                                         {"kcub1", key_left},
                                                         {"kcud1", key_down},
                                                         {"kcuf1", key_right},
                                                         {"kcuu1", key_up},
                                                         {"kdch1", key_dc},
                                                         {"kend", key_end},
                                                         {"kf1", key_f1},
                                                         {"kf10", key_f10},
                                                         {"kf11", key_f11},
                                                         {"kf12", key_f12},
                                                         {"kf2", key_f2},
                                                         {"kf3", key_f3},
                                                         {"kf4", key_f4},
                                                         {"kf5", key_f5},
                                                         {"kf6", key_f6},
                                                         {"kf7", key_f7},
                                                         {"kf8", key_f8},
                                                         {"kf9", key_f9},
                                                         {"khome", key_home},
                                                         {"kich1", key_ic},
                                                         {"knp", key_npage},
                                                         {"pad", pad_char},
                                                         {"rep", repeat_char},
                                                         {"rev", enter_reverse_mode},
                                                         {"rmacs", exit_alt_charset_mode},
                                                         {"rmam", exit_am_mode},
                                                         {"rmir", exit_insert_mode},
                                                         {"rmkx", keypad_local},
                                                         {"setab", set_a_background},
                                                         {"setaf", set_a_foreground},
                                                         {"setb", set_background},
                                                         {"setf", set_foreground},
                                                         {"sgr", set_attributes},
                                                         {"sgr0", exit_attribute_mode},
                                                         {"smacs", enter_alt_charset_mode},
                                                         {"smam", enter_am_mode},
                                                         {"smir", enter_insert_mode},
                                                         {"smkx", keypad_xmit},
                                                         {"smul", enter_underline_mode},
                                                         {"vpa", row_address}};
  for (const auto& [name, value] : strings) {
    if (IsString(value)) {
      entry.strings.emplace_hint(entry.strings.end(), name, value);
    }
  }
  ReadExtensions(entry);
  // The entry's own numbers are cut to 16 bits (a direct-colour entry has
  // 2^24 colours): one at the top is looked up by name. Absent: -1;
  // cancelled: -2.
  const std::pair<const char*, int> numbers[] = {
      {"colors", max_colors}, {"ncv", no_color_video}, {"pb", padding_baud_rate}};
  for (const auto& [name, stored] : numbers) {
    const int value = stored == std::numeric_limits<short>::max() ? tigetnum(name) : stored;
    if (value >= 0) {
      entry.numbers.emplace_hint(entry.numbers.end(), name, value);
    }
  }
  return entry;
}

namespace {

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
