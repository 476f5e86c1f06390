// Follows the line entries of a run on a WatchedConsole from the keys they
// read, and checks at every wait for a key that the screen shows exactly
// what the entry holds: the echo of the modelled text from the entry's
// start cell, blanks where a longer text stood, the cursor at the editing
// position in the shape of the mode, and every other cell as it was when
// the entry began (scrolled as the echo scrolled it). A new entry after a
// line the field rule refused must stand below "Redo from start".
//
// An entry that begins on row 25 is checked only until its echo first
// wraps: moving left from row 24 then goes to the row above, not back to
// row 25, and the echo is no longer a straight run of cells.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "tests/support/models/entry_model.h"
#include "tests/support/models/watched_console.h"

namespace quadrell::testing {

struct CellPosition {
  int row;
  int column;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

class EntryWatch {
 public:
  // `prompts` are the prompts the entries of the run may have.
  EntryWatch(WatchedConsole& console, const TextScreen& screen, std::vector<std::string> prompts);

  // At a wait of an entry: applies the keys read since the last wait and
  // checks the screen. Returns what is wrong, or the empty text.
  std::string AtWait();
  // After the entry returned: applies its last keys and, unless the
  // program has drawn over it since, checks the echo.
  std::string AtReturn(bool echoKept = true);
  // After a break: the echo with "*Break*" right after the text, and the
  // cursor hidden.
  std::string AtBreak();
  // The run ended some other way; the next wait begins a new entry.
  void Forget();
  void SetPrompts(std::vector<std::string> prompts) { prompts_ = std::move(prompts); }

  // This wait is the first of its entry.
  bool justStarted() const { return justStarted_; }
  // The line of the entry that ended with the keys applied at this wait.
  const std::optional<std::string>& endedLine() const { return endedLine_; }
  const EntryModel& model() const { return model_; }
  // The fewest and the most bells since the last wait that the keys of the
  // entry do not explain: those the program rang between two entries.
  std::pair<int, int> otherBells() const { return otherBells_; }
  CellPosition start() const { return start_; }
  bool checked() const;

 private:
  std::string Apply();
  void Begin();
  std::string CheckRedo() const;
  // `tail` stands right after the text (the "*Break*" of a break).
  std::string CheckCells(std::string_view tail = "") const;
  std::string CheckCursor() const;
  int ScrollsSinceStart() const { return console_.scrolls() - scrollsAtStart_; }
  std::optional<CellPosition> CellOf(std::size_t index) const;

  WatchedConsole& console_;
  const TextScreen& screen_;
  std::vector<std::string> prompts_;
  EntryModel model_;
  bool active_ = false;
  bool justStarted_ = false;
  bool redoExpected_ = false;
  std::optional<std::string> endedLine_;
  CellPosition start_{1, 1};
  std::uint8_t attribute_ = 0;
  CellGrid snapshot_{};
  int scrollsAtStart_ = 0;
  std::pair<int, int> otherBells_{0, 0};
  int bellsAtLastWait_ = 0;
};

}  // namespace quadrell::testing
