// The formatter against the system's terminfo library, over every installed
// entry: every string capability with a % formatted by both for a handful of
// parameters, in the same order, so that the upper-case variables an entry
// shares between its capabilities go the same way too; and every one with a
// delay padded by both.
#include <dirent.h>
#include <termios.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "posix/terminal_description.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminfo_format.h"
// After everything else: it defines many short macros.
#include <term.h>
#include <termcap.h>

namespace quadrell {
namespace {

constexpr const char* kDatabaseFolders[] = {"/etc/terminfo", "/lib/terminfo",
                                            "/usr/share/terminfo"};
// Fewer than this: only the base entries are installed, not the database.
constexpr std::size_t kWholeDatabase = 1000;

using Parameters = std::array<int, 9>;

std::vector<std::string> EntryNames() {
  std::set<std::string> names;
  for (const char* folder : kDatabaseFolders) {
    DIR* top = opendir(folder);
    if (top == nullptr) {
      continue;
    }
    while (const dirent* letter = readdir(top)) {
      if (letter->d_name[0] == '.') {
        continue;
      }
      const std::string sub = std::string(folder) + "/" + letter->d_name;
      if (DIR* inner = opendir(sub.c_str())) {
        while (const dirent* entry = readdir(inner)) {
          if (entry->d_name[0] != '.') {
            names.insert(entry->d_name);
          }
        }
        closedir(inner);
      }
    }
    closedir(top);
  }
  return {names.begin(), names.end()};
}

bool Load(const std::string& name) {
  int error = 0;
#if defined(__SANITIZE_ADDRESS__)
  // The library keeps what it read of an entry it declines (hc, gn).
  __lsan::ScopedDisabler keptByTheLibrary;
#endif
  return setupterm(name.c_str(), -1, &error) == 0;
}

// The library reads a parameter that %s or %l takes as a C string, which an
// int is not: such capabilities are left out.
bool TakesStrings(std::string_view text) {
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
    std::size_t end = at + 1;
    while (end < text.size() &&
           std::string_view(":#-+ .0123456789").find(text[end]) != std::string_view::npos) {
      ++end;
    }
    if (end < text.size() && (text[end] == 's' || text[end] == 'l')) {
      return true;
    }
    if (end < text.size() && text[end] == '%') {
      at = end;  // %% is a percent sign, not the start of a code
    }
  }
  return false;
}

// The parameter sets: positions and counts, colours, and for sgr the
// attributes alone and in pairs.
std::vector<Parameters> ParameterSets(std::string_view capability) {
  std::vector<Parameters> sets = {{0, 0}, {1, 1}, {24, 79}, {79, 24},
                                  {5, 0}, {0, 7}, {15, 8},  {255, 1}};
  if (capability == "sgr") {
    for (int bits = 0; bits < 512; ++bits) {
      Parameters attributes{};
      for (int bit = 0; bit < 9; ++bit) {
        attributes[bit] = (bits >> bit) & 1;
      }
      sets.push_back(attributes);
    }
  }
  return sets;
}

std::string Library(const char* text, const Parameters& p) {
  const char* made = tiparm(text, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
  return made == nullptr ? std::string() : std::string(made);
}

// The bytes readable, a run of one byte as the byte and its count.
std::string Shown(std::string_view bytes) {
  std::string shown;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    std::size_t run = 1;
    while (at + run < bytes.size() && bytes[at + run] == bytes[at]) {
      ++run;
    }
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    } else {
      shown += static_cast<char>(c);
    }
    if (run > 3) {
      shown += "{" + std::to_string(run) + "}";
      at += run;
    } else {
      ++at;
    }
  }
  return shown;
}

// %c of a multiple of 256: the library's string ends at the NUL, losing the
// rest of the sequence; here the NUL is sent as 0x80, as for %c of 0.
bool IsTheLibrarysNul(const std::string& library, const std::string& ours) {
  return ours.size() > library.size() && ours.starts_with(library) &&
         ours[library.size()] == '\x80';
}

// Termcap's style (no %p) with %i: the library puts the two incremented
// parameters back on its stack in the wrong order, so that "%i%d;%d" gives
// p2+1;p1+1 although "%d;%d" gives p1;p2.
bool IsTheLibrarysSwap(std::string_view text, const std::string& library,
                       const Parameters& parameters, const TerminfoVariables& before) {
  if (text.find("%p") != std::string_view::npos || text.find("%i") == std::string_view::npos) {
    return false;
  }
  Parameters swapped = parameters;
  std::swap(swapped[0], swapped[1]);
  TerminfoVariables variables = before;
  return FormatTerminfo(text, swapped, variables) == library;
}

// Every installed entry's name; where only the base entries are installed,
// not the database, the tests are skipped.
class TerminfoFormatDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    names_ = EntryNames();
    if (names_.size() < kWholeDatabase) {
      GTEST_SKIP() << "only " << names_.size()
                   << " terminfo entries are installed, not the whole database (ncurses-term)";
    }
  }
  // `each(name)` with the entry of every name loaded, the entries the
  // library declines left out.
  template <typename Each>
  void ForEveryEntry(Each each) const {
    for (const std::string& name : names_) {
      if (Load(name)) {
        each(name);
        del_curterm(cur_term);
      }
    }
  }
  std::vector<std::string> names_;
};

TEST_F(TerminfoFormatDatabase, FormatsEveryCapabilityAsTheLibraryDoes) {
  int entries = 0;
  int capabilities = 0;
  int comparisons = 0;
  int takingStrings = 0;
  int swaps = 0;
  int nuls = 0;
  std::vector<std::string> mismatches;
  ForEveryEntry([&](const std::string& name) {
    ++entries;
    TerminfoVariables variables;
    for (int i = 0; strnames[i] != nullptr; ++i) {
      const char* value = tigetstr(strnames[i]);
      if (value == nullptr || value == reinterpret_cast<char*>(-1) ||
          std::string_view(value).find('%') == std::string_view::npos) {
        continue;
      }
      if (TakesStrings(value)) {
        ++takingStrings;
        continue;
      }
      ++capabilities;
      for (const Parameters& parameters : ParameterSets(strnames[i])) {
        ++comparisons;
        const TerminfoVariables before = variables;
        const std::string library = Library(value, parameters);
        const std::string ours = FormatTerminfo(value, parameters, variables);
        if (ours == library) {
          continue;
        }
        if (IsTheLibrarysSwap(value, library, parameters, before)) {
          ++swaps;
          continue;
        }
        if (IsTheLibrarysNul(library, ours)) {
          ++nuls;
          continue;
        }
        std::string shownParameters;
        for (const int p : parameters) {
          shownParameters += std::to_string(p) + " ";
        }
        mismatches.push_back(name + " " + strnames[i] + " (" + Shown(value) + ") with " +
                             shownParameters + ": library \"" + Shown(library) + "\", ours \"" +
                             Shown(ours) + "\"");
      }
    }
  });
  std::printf(
      "%d entries, %d capabilities with %%, %d comparisons, %d where the library swaps "
      "termcap-style %%i parameters, %d where it ends at a NUL from %%c, %d capabilities left out "
      "for string parameters, %zu "
      "mismatches\n",
      entries, capabilities, comparisons, swaps, nuls, takingStrings, mismatches.size());
  for (std::size_t i = 0; i < mismatches.size() && i < 40; ++i) {
    ADD_FAILURE() << mismatches[i];
  }
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches";
}

// Every entry's moves and erases that a layout counts, counted for every
// row and column as the formatting makes them.
TEST_F(TerminfoFormatDatabase, LayoutsCountAndMakeEveryMoveAsFormatted) {
  const char* const counted[] = {"cup", "hpa", "vpa", "cuf", "cub", "cud", "cuu", "ech"};
  int layouts = 0;
  int declined = 0;
  std::vector<std::string> mismatches;
  ForEveryEntry([&](const std::string& name) {
    for (const char* capability : counted) {
      const char* value = tigetstr(capability);
      if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        continue;
      }
      const std::optional<DecimalLayout> layout = DecimalLayout::Of(value);
      if (!layout) {
        ++declined;
        continue;
      }
      ++layouts;
      for (int a = 0; a <= 80; ++a) {
        for (int b = 0; b <= 80; b += a <= 25 ? 1 : 80) {
          const std::string formatted = FormatTerminfo(value, {a, b});
          if (layout->LengthWith({a, b}) != static_cast<int>(formatted.size()) ||
              DecimalLayout::Formatted(value, {a, b}) != formatted) {
            mismatches.push_back(name + " " + capability + " (" + Shown(value) + ") with " +
                                 std::to_string(a) + " " + std::to_string(b));
          }
        }
      }
    }
  });
  std::printf("%d moves and erases counted by their layout, %d formatted, %zu mismatches\n",
              layouts, declined, mismatches.size());
  for (std::size_t i = 0; i < mismatches.size() && i < 20; ++i) {
    ADD_FAILURE() << mismatches[i];
  }
}

// The program reads each capability it uses as the library looks it up by
// its name, and no other.
TEST_F(TerminfoFormatDatabase, TheProgramReadsEachCapabilityAsTheLibraryLooksItUp) {
  std::vector<std::string> mismatches;
  ForEveryEntry([&](const std::string& name) {
    const TerminfoEntry entry = ReadLoadedEntry();
    TerminfoEntry expected;
    for (const std::string_view flag : kTerminfoFlags) {
      if (tigetflag(std::string(flag).c_str()) > 0) {
        expected.flags.emplace(flag);
      }
    }
    for (const std::string_view capability : kTerminfoStrings) {
      const char* value = tigetstr(std::string(capability).c_str());
      if (value != nullptr && value != reinterpret_cast<char*>(-1)) {
        expected.strings.emplace(capability, value);
      }
    }
    for (const std::string_view number : kTerminfoNumbers) {
      if (const int value = tigetnum(std::string(number).c_str()); value >= 0) {
        expected.numbers.emplace(number, value);
      }
    }
    if (entry.flags != expected.flags || entry.strings != expected.strings ||
        entry.numbers != expected.numbers) {
      mismatches.push_back(name);
    }
  });
  EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
}

// What tputs sends, collected through its output function.
std::string sent;

int Collect(int c) {
  sent += static_cast<char>(c);
  return c;
}

// The library takes the character after a '$' that does not begin a delay
// as text, so that in "\E$$<200/>" the delay after ESC $ is text too: the
// same as padding the parts before and after each "$$" apart.
std::string PaddedAsTheLibrary(std::string_view text, const PaddingRules& rules, int affected) {
  std::string padded;
  for (std::size_t at = 0;;) {
    const std::size_t dollars = text.find("$$<", at);
    if (dollars == std::string_view::npos) {
      return padded + Padded(text.substr(at), rules, affected);
    }
    padded += Padded(text.substr(at, dollars + 2 - at), rules, affected);
    at = dollars + 2;
  }
}

// The delays of every capability that has one, at two speeds and for one
// line and three. Padding's rules are not compared: tputs without a screen
// pads whatever xon and pb# say, and it sleeps where npc is set, so those
// entries are left out.
TEST_F(TerminfoFormatDatabase, PadsEveryDelayAsTheLibraryCounts) {
  struct Speed {
    short code;
    int baud;
  };
  const Speed speeds[] = {{B9600, 9600}, {B38400, 38400}};
  int entries = 0;
  int withoutPadCharacter = 0;
  int delays = 0;
  int comparisons = 0;
  int dollars = 0;
  std::vector<std::string> mismatches;
  ForEveryEntry([&](const std::string& name) {
    if (tigetflag("npc") > 0) {
      ++withoutPadCharacter;
      return;
    }
    ++entries;
    const char* pad = tigetstr("pad");
    PaddingRules rules;
    rules.padCharacter = pad != nullptr && pad != reinterpret_cast<char*>(-1) ? pad[0] : '\0';
    for (int i = 0; strnames[i] != nullptr; ++i) {
      const char* value = tigetstr(strnames[i]);
      if (value == nullptr || value == reinterpret_cast<char*>(-1) ||
          std::string_view(value).find("$<") == std::string_view::npos) {
        continue;
      }
      ++delays;
      for (const Speed& speed : speeds) {
        for (const int affected : {1, 3}) {
          ++comparisons;
          ospeed = speed.code;
          rules.baudRate = speed.baud;
          sent.clear();
          tputs(value, affected, Collect);
          const std::string ours = Padded(value, rules, affected);
          if (ours == sent) {
            continue;
          }
          if (PaddedAsTheLibrary(value, rules, affected) == sent) {
            ++dollars;
            continue;
          }
          mismatches.push_back(name + " " + strnames[i] + " (" + Shown(value) + ") at " +
                               std::to_string(speed.baud) + " for " + std::to_string(affected) +
                               " lines: library \"" + Shown(sent) + "\", ours \"" + Shown(ours) +
                               "\"");
        }
      }
    }
  });
  std::printf(
      "%d entries (%d more without a pad character left out), %d capabilities with delays, %d "
      "comparisons, %d where the library takes a delay after $ as text, %zu mismatches\n",
      entries, withoutPadCharacter, delays, comparisons, dollars, mismatches.size());
  for (std::size_t i = 0; i < mismatches.size() && i < 40; ++i) {
    ADD_FAILURE() << mismatches[i];
  }
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches";
}

}  // namespace
}  // namespace quadrell
