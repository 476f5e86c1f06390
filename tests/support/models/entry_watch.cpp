/*
 * Runs the keys a console handed out through an EntryModel and compares the real screen with what
 * the model then holds. Begin records the screen, the start cell, the colours and the scroll count
 * at the first wait of an entry; CheckCells later rebuilds the expected screen from that record,
 * so nothing is compared with an earlier check. AtWait and AtReturn take in new keys through
 * Apply, AtBreak does so itself. An ENTER ends the entry, and the wait after it begins the next
 * one. Every check returns a text that says what is wrong and is empty when nothing is.
 */
#include "tests/support/models/entry_watch.h"

#include <algorithm>
#include <utility>

namespace quadrell::testing {
namespace {

constexpr std::string_view kRedo = "Redo from start";

std::string Describe(const char* what, int row, int column) {
  return std::string(what) + " at (" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

}  // namespace

EntryWatch::EntryWatch(WatchedConsole& console, const TextScreen& screen,
                       std::vector<std::string> prompts)
    : console_(console), screen_(screen), prompts_(std::move(prompts)) {}

// Taking the reads and dropping them matters: left in place, the keys of the stopped run would
// reach the next Apply, which reports keys read while no entry is active. The bell count is
// brought up to date so that the next wait does not count old bells.
void EntryWatch::Forget() {
  active_ = false;
  redoExpected_ = false;
  console_.TakeReads();
  bellsAtLastWait_ = console_.bells();
}

// Only an entry that began on row 25 and has scrolled since is left out; CellOf has no straight
// run to offer for it.
bool EntryWatch::checked() const {
  return !(start_.row == kScreenRows && ScrollsSinceStart() > 0);
}

std::string EntryWatch::Apply() {
  std::vector<KeyRead> reads = console_.TakeReads();
  // The ended line lasts only until keys are next applied, so callers must fetch it before the
  // following wait.
  endedLine_.reset();
  if (!active_) {
    return reads.empty() ? "" : "keys were read outside an entry";
  }
  EntryStep step = EntryStep::kEditing;
  std::string problem = model_.ApplyReads(reads, step);
  if (!problem.empty()) {
    return problem;
  }
  // A break has its own path through AtBreak, so one found here means that a wait or a return came
  // after it.
  if (step == EntryStep::kBreak) {
    return "the entry went on after a break";
  }
  if (step == EntryStep::kEnter) {
    endedLine_ = model_.text();
    // The flag outlives this entry: AtWait uses it once the next entry has begun and its start
    // cell is known.
    redoExpected_ = !FieldRuleValue(model_.text()).has_value();
    active_ = false;
  }
  return "";
}

// Must run at the first wait, before any typed character is echoed, because the snapshot stands
// for the screen without the echo.
void EntryWatch::Begin() {
  const MemoryConsole& memory = console_.memory();
  active_ = true;
  justStarted_ = true;
  model_ = EntryModel();
  start_ = {memory.cursorRow(), memory.cursorColumn()};
  attribute_ = screen_.attribute();
  snapshot_ = memory.cells();
  scrollsAtStart_ = console_.scrolls();
}

std::string EntryWatch::AtWait() {
  justStarted_ = false;
  // The model's counts are read before Apply and again after it, and before Begin can replace the
  // model with a new one whose counts are zero.
  const int fewestBefore = model_.fewestBells();
  const int mostBefore = model_.mostBells();
  const bool wasActive = active_;
  std::string problem = Apply();
  if (!problem.empty()) {
    return problem;
  }
  const int heard = console_.bells() - bellsAtLastWait_;
  bellsAtLastWait_ = console_.bells();
  const int fewestOwn = wasActive ? model_.fewestBells() - fewestBefore : 0;
  const int mostOwn = wasActive ? model_.mostBells() - mostBefore : 0;
  // With 3 bells heard and keys that account for 1 to 2 of them, the pair is {1, 2}: at least one
  // and at most two came from elsewhere.
  otherBells_ = {heard - mostOwn, heard - fewestOwn};
  if (active_) {
    // Within an entry only its own keys ring the bell.
    if (otherBells_.first > 0 || otherBells_.second < 0) {
      return "the keys since the last wait rang the bell " + std::to_string(heard) +
             " times; expected " + std::to_string(fewestOwn) + " to " + std::to_string(mostOwn);
    }
  } else {
    Begin();
    if (redoExpected_) {
      redoExpected_ = false;
      problem = CheckRedo();
      if (!problem.empty()) {
        return problem;
      }
    }
  }
  // The bells and the redo message are checked even for an entry whose cells no longer can be.
  if (!checked()) {
    return "";
  }
  problem = CheckCells();
  return problem.empty() ? CheckCursor() : problem;
}

std::string EntryWatch::AtReturn(bool echoKept) {
  justStarted_ = false;
  std::string problem = Apply();
  if (!problem.empty()) {
    return problem;
  }
  if (!endedLine_) {
    return "the entry returned without ENTER";
  }
  return echoKept && checked() ? CheckCells() : "";
}

// Where the character at `index` of the text stands now: a straight run of
// cells from the start, moved up by every scroll since the entry began. A
// run that began on row 25 keeps its first row there.
std::optional<CellPosition> EntryWatch::CellOf(std::size_t index) const {
  // Started at (10, 79), index 3 gives linear 78 + 3 = 81, so segment 1 and column 2: the cell
  // (11, 2) before any scroll.
  const std::size_t linear = static_cast<std::size_t>(start_.column - 1) + index;
  const int segment = static_cast<int>(linear / kScreenColumns);
  const int column = static_cast<int>(linear % kScreenColumns) + 1;
  int row = start_.row + segment - ScrollsSinceStart();
  if (start_.row == kScreenRows && segment > 0) {
    row = kScrollRegionLastRow + segment - ScrollsSinceStart();
  }
  // No cell is returned for a character scrolled off the top, nor for a wrapped part that would
  // fall below the scroll region.
  if (row < 1 || row > kScreenRows || (segment > 0 && row > kScrollRegionLastRow)) {
    return std::nullopt;
  }
  return CellPosition{row, column};
}

std::string EntryWatch::AtBreak() {
  std::vector<KeyRead> reads = console_.TakeReads();
  if (!active_) {
    return "a break outside an entry";
  }
  // Apply is not used here because it reports a break as an error, while here a break is what the
  // keys must end in.
  EntryStep step = EntryStep::kEditing;
  std::string problem = model_.ApplyReads(reads, step);
  if (!problem.empty()) {
    return problem;
  }
  if (step != EntryStep::kBreak) {
    return "the entry stopped with a break that no key asked for";
  }
  active_ = false;
  if (console_.memory().cursorShape() != CursorShape::kHidden) {
    return "the cursor is still shown after the break";
  }
  return checked() ? CheckCells("*Break*") : "";
}

std::string EntryWatch::CheckCells(std::string_view tail) const {
  CellGrid expected = snapshot_;
  // Replays each scroll on the snapshot: the rows of the scroll region move up by one, its last
  // row becomes blank in the entry's colours, and row 25 stays as it was.
  for (int scroll = 0; scroll < ScrollsSinceStart(); ++scroll) {
    for (int row = 0; row + 1 < kScrollRegionLastRow; ++row) {
      expected[row] = expected[row + 1];
    }
    expected[kScrollRegionLastRow - 1].fill(Cell{' ', attribute_});
  }
  const std::string text = model_.text() + std::string(tail);
  // Runs to the widest text so far, so that cells a longer text once filled are expected to be
  // blank. After "ABC" is cut to "A", indexes 1 and 2 must show blanks.
  for (std::size_t index = 0; index < std::max(model_.widest(), text.size()); ++index) {
    if (const auto cell = CellOf(index)) {
      const auto code = static_cast<std::uint8_t>(index < text.size() ? text[index] : ' ');
      expected[cell->row - 1][cell->column - 1] = Cell{code, attribute_};
    }
  }
  const CellGrid& actual = console_.memory().cells();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& want = expected[row - 1][column - 1];
      const Cell& got = actual[row - 1][column - 1];
      if (want != got) {
        return Describe("the screen differs from the entry's echo", row, column) + ": code " +
               std::to_string(got.code) + " attribute " + std::to_string(got.attribute) +
               ", expected code " + std::to_string(want.code) + " attribute " +
               std::to_string(want.attribute) + "; text \"" + text + "\"";
      }
    }
  }
  return "";
}

std::string EntryWatch::CheckCursor() const {
  const MemoryConsole& memory = console_.memory();
  const CursorShape shape = model_.insert() ? CursorShape::kHalfBlock : CursorShape::kUnderline;
  if (memory.cursorShape() != shape) {
    return "the cursor shape is not that of the mode";
  }
  const CellPosition actual{memory.cursorRow(), memory.cursorColumn()};
  const std::optional<CellPosition> at = CellOf(model_.position());
  // At the end of a full row the cursor may also wait on its last cell.
  std::optional<CellPosition> endOfRow;
  // From (10, 1) with 80 characters, position 80 maps to (11, 1) and the character before it to
  // (10, 80); either is accepted.
  if (model_.position() > 0) {
    if (const auto before = CellOf(model_.position() - 1); before && before->column == 80) {
      endOfRow = before;
    }
  }
  if (actual == at || actual == endOfRow) {
    return "";
  }
  return Describe("the cursor stands", actual.row, actual.column) + ", editing position " +
         std::to_string(model_.position()) + " of \"" + model_.text() + "\"";
}

// Tries each prompt in turn as the text that ends right before the start cell. For a 10-character
// prompt and a start at (13, 11), startLinear is 970 and promptLinear 960, so the prompt begins
// row 13 and the message must be on row 12.
std::string EntryWatch::CheckRedo() const {
  const MemoryConsole& memory = console_.memory();
  const int startLinear = (start_.row - 1) * kScreenColumns + start_.column - 1;
  for (const std::string& prompt : prompts_) {
    const int promptLinear = startLinear - static_cast<int>(prompt.size());
    // The prompt has to begin in column 1 and below row 1, since the message needs a row above it.
    if (promptLinear < kScreenColumns || promptLinear % kScreenColumns != 0) {
      continue;
    }
    bool same = true;
    for (std::size_t i = 0; i < prompt.size() && same; ++i) {
      const int linear = promptLinear + static_cast<int>(i);
      same = memory.At(linear / kScreenColumns + 1, linear % kScreenColumns + 1).code ==
             static_cast<std::uint8_t>(prompt[i]);
    }
    const int redoRow = promptLinear / kScreenColumns;
    for (std::size_t i = 0; i < kRedo.size() && same; ++i) {
      same =
          memory.At(redoRow, static_cast<int>(i) + 1).code == static_cast<std::uint8_t>(kRedo[i]);
    }
    if (same) {
      return "";
    }
  }
  return Describe(
      "a refused line was not followed by \"Redo from start\" and the prompt; the "
      "new entry starts",
      start_.row, start_.column);
}

}  // namespace quadrell::testing
