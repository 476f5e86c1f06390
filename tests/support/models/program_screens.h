// What the program's screens look like where every one of them shows the
// same thing, written from the screen layouts: the bars, footers, titles
// and the place of every entry. The random journey checks each wait for a
// key against these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/support/models/entry_watch.h"
#include "tests/support/models/watched_console.h"

namespace quadrell::testing {

// Which screen is up, told by the colours of the last clear and the footer.
enum class ScreenKind { kTitle, kMenu, kCalculation, kInvalidSelection, kUnknown };
ScreenKind KindOfScreen(const WatchedConsole& console);

// The entries of the program, told by where their typing starts.
enum class EntryKind {
  kTitle,
  kMenu,
  kInvalidSelection,
  kField,     // a value field of a calculation screen
  kRetry,     // the prompt after a refused value
  kQuestion,  // the rectifier question
  kContinue,  // the prompt after a wrong answer
  kClosing,   // the closing prompt on row 25
};

struct EntryPlace {
  EntryKind kind;
  int option = 0;  // 1-7 on a calculation screen
  int field = 0;   // 0-2 on the ripple screen, else 0
  friend bool operator==(const EntryPlace&, const EntryPlace&) = default;
};

// The entry whose typing starts at `start` on a screen of `kind` (for a
// calculation screen, that of `option`), if the program has one there.
std::optional<EntryPlace> EntryAt(ScreenKind kind, int option, CellPosition start);
std::string Describe(const EntryPlace& place);

// The number of value fields of an option, and whether it asks the
// rectifier question.
int FieldsOf(int option);
bool AsksQuestion(int option);

// Every prompt an entry of the program is written with.
std::vector<std::string> ProgramPrompts();

// Row 1 and row 25 as a screen of `kind` shows them, when nothing but its
// own footer has scrolled it; the empty text when they are right.
std::string CheckBars(const WatchedConsole& console, ScreenKind kind);
// The title of a calculation screen at its place.
std::string CheckTitle(const WatchedConsole& console, int option);

}  // namespace quadrell::testing
