#include "console/line_entry.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "console/console_device.h"
#include "console/fatal_stop.h"

namespace quadrell {
namespace {

// Typed-ahead characters are placed together in groups of at most this many.
constexpr std::size_t kGroupSize = 16;
constexpr int kTabStop = 8;

enum class Action {
  kEnter,
  kEraseAll,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kWordLeft,
  kWordRight,
  kEraseToEnd,
  kTab,
  kToggleInsert,
  kNothing,
  kLineFeed,
  kBreak,
  kBell,
  kType,
};

struct CharAction {
  std::uint8_t code;
  Action action;
};

// Control codes with a function; every other code below 32 rings the bell
// unless it is one of kTypedControlCodes.
constexpr CharAction kControlActions[] = {
    {13, Action::kEnter},        {27, Action::kEraseAll},  {21, Action::kEraseAll},
    {8, Action::kBackspace},     {29, Action::kLeft},      {28, Action::kRight},
    {11, Action::kHome},         {14, Action::kEnd},       {2, Action::kWordLeft},
    {6, Action::kWordRight},     {5, Action::kEraseToEnd}, {9, Action::kTab},
    {18, Action::kToggleInsert}, {10, Action::kLineFeed},  {3, Action::kBreak},
};
constexpr std::uint8_t kTypedControlCodes[] = {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26};

struct ExtendedAction {
  ExtendedKey key;
  Action action;
};

constexpr ExtendedAction kExtendedActions[] = {
    {ExtendedKey::kLeft, Action::kLeft},          {ExtendedKey::kRight, Action::kRight},
    {ExtendedKey::kHome, Action::kHome},          {ExtendedKey::kEnd, Action::kEnd},
    {ExtendedKey::kCtrlLeft, Action::kWordLeft},  {ExtendedKey::kCtrlRight, Action::kWordRight},
    {ExtendedKey::kCtrlEnd, Action::kEraseToEnd}, {ExtendedKey::kInsert, Action::kToggleInsert},
    {ExtendedKey::kDelete, Action::kDelete},      {ExtendedKey::kBreak, Action::kBreak},
    {ExtendedKey::kF1, Action::kNothing},         {ExtendedKey::kF2, Action::kNothing},
    {ExtendedKey::kF3, Action::kNothing},         {ExtendedKey::kF4, Action::kNothing},
    {ExtendedKey::kF5, Action::kNothing},         {ExtendedKey::kF6, Action::kNothing},
    {ExtendedKey::kF7, Action::kNothing},         {ExtendedKey::kF8, Action::kNothing},
    {ExtendedKey::kF9, Action::kNothing},         {ExtendedKey::kF10, Action::kNothing},
    {ExtendedKey::kF11, Action::kNothing},        {ExtendedKey::kF12, Action::kNothing},
};

Action ActionOf(Key key) {
  if (key.IsChar()) {
    const std::uint8_t code = key.code();
    if (code >= 32) {
      return Action::kType;
    }
    for (const auto& [control, action] : kControlActions) {
      if (control == code) {
        return action;
      }
    }
    const bool typed = std::find(std::begin(kTypedControlCodes), std::end(kTypedControlCodes),
                                 code) != std::end(kTypedControlCodes);
    return typed ? Action::kType : Action::kBell;
  }
  for (const auto& [extended, action] : kExtendedActions) {
    if (extended == key.extended()) {
      return action;
    }
  }
  return Action::kBell;
}

// The keys that end insert mode before they act.
bool EndsInsertMode(Action action) {
  switch (action) {
    case Action::kEnter:
    case Action::kEraseAll:
    case Action::kLeft:
    case Action::kRight:
    case Action::kHome:
    case Action::kEnd:
    case Action::kWordLeft:
    case Action::kWordRight:
    case Action::kEraseToEnd:
    case Action::kLineFeed:
    case Action::kBreak:
      return true;
    default:
      return false;
  }
}

bool IsWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Ctrl-Left: back over non-word characters, then to the start of the word.
std::size_t StartOfWordBefore(std::string_view text, std::size_t position) {
  while (position > 0 && !IsWordChar(text[position - 1])) {
    --position;
  }
  while (position > 0 && IsWordChar(text[position - 1])) {
    --position;
  }
  return position;
}

// Ctrl-Right: past the rest of the word, then to the start of the next one.
std::size_t StartOfWordAfter(std::string_view text, std::size_t position) {
  while (position < text.size() && IsWordChar(text[position])) {
    ++position;
  }
  while (position < text.size() && !IsWordChar(text[position])) {
    ++position;
  }
  return position;
}

// One line being typed: the text, the editing position and the mode, kept in
// step with its echo on the screen.
class Editor {
 public:
  explicit Editor(Console& console)
      : console_(console),
        screen_(console.screen),
        startColumn_(console.screen.column()),
        stretchRows_{console.screen.row()} {}

  // Edits until ENTER; returns the whole line.
  Text Run();

 private:
  Key NextKey();
  void Act(Action action, Key key);
  Text GroupStartingWith(Key key);
  void TypeGroup(const Text& group);
  void Replace(std::size_t from, Text newText, std::size_t newPosition);
  void MoveTo(std::size_t newPosition);
  void Echo(std::size_t from, std::string_view text);
  void PlaceAt(std::size_t position);
  [[noreturn]] void Break();

  Console& console_;
  TextScreen& screen_;
  Text text_;
  std::size_t position_ = 0;
  bool insert_ = false;
  bool done_ = false;
  std::optional<Key> heldKey_;  // read while gathering a group, not yet acted on
  // The echo runs from the start cell in stretches of 80 cells, one per row:
  // the first from the start column, the others from column 1. A stretch
  // that wraps from row 24 or 25 scrolls the rows above, so the row of each
  // stretch is kept rather than worked out from the first.
  int startColumn_;
  std::vector<int> stretchRows_;
};

Key Editor::NextKey() {
  if (heldKey_) {
    const Key key = *heldKey_;
    heldKey_.reset();
    return key;
  }
  screen_.ShowCursor(insert_ ? CursorShape::kHalfBlock : CursorShape::kUnderline);
  return console_.device.ReadKey();
}

Text Editor::Run() {
  while (!done_) {
    const Key key = NextKey();
    const Action action = ActionOf(key);
    if (EndsInsertMode(action)) {
      insert_ = false;
    }
    Act(action, key);
  }
  return text_;
}

void Editor::Act(Action action, Key key) {
  const std::size_t length = text_.size();
  switch (action) {
    case Action::kEnter:
      screen_.ShowCursor(CursorShape::kHidden);
      screen_.LineEnd();
      done_ = true;
      break;
    case Action::kEraseAll:
      Replace(0, Text(), 0);
      break;
    case Action::kBackspace:
      if (position_ > 0) {
        Replace(position_ - 1, text_.substr(position_), position_ - 1);
      } else if (length > 0) {
        Replace(0, text_.substr(1), 0);
      }
      break;
    case Action::kDelete:
      if (position_ < length) {
        Replace(position_, text_.substr(position_ + 1), position_);
      }
      break;
    case Action::kLeft:
      if (position_ > 0) {
        MoveTo(position_ - 1);
      }
      break;
    case Action::kRight:
      if (position_ < length) {
        MoveTo(position_ + 1);
      } else {
        TypeGroup(" ");
      }
      break;
    case Action::kHome:
      MoveTo(0);
      break;
    case Action::kEnd:
      MoveTo(length);
      break;
    case Action::kWordLeft:
      MoveTo(StartOfWordBefore(text_, position_));
      break;
    case Action::kWordRight:
      MoveTo(StartOfWordAfter(text_, position_));
      break;
    case Action::kEraseToEnd:
      Replace(position_, Text(), position_);
      break;
    case Action::kTab:
      TypeGroup(Text(kTabStop - position_ % kTabStop, ' '));
      break;
    case Action::kToggleInsert:
      insert_ = !insert_;
      break;
    case Action::kNothing:
    case Action::kLineFeed:
      break;
    case Action::kBreak:
      Break();
      return;  // not reached: Break throws
    case Action::kBell:
      screen_.Bell();
      break;
    case Action::kType:
      TypeGroup(GroupStartingWith(key));
      break;
  }
}

// The typed character and those already waiting behind it, up to a group
// of 16; the first key that is not a character is held for the next read.
Text Editor::GroupStartingWith(Key key) {
  Text group(1, static_cast<char>(key.code()));
  while (group.size() < kGroupSize && console_.device.KeyWaiting()) {
    const Key next = console_.device.ReadKey();
    if (ActionOf(next) != Action::kType) {
      heldKey_ = next;
      break;
    }
    group += static_cast<char>(next.code());
  }
  return group;
}

// Places the characters at the editing position, overwriting or inserting;
// a group that would make the text longer than the limit is refused whole.
void Editor::TypeGroup(const Text& group) {
  const std::size_t newLength =
      insert_ ? text_.size() + group.size() : std::max(text_.size(), position_ + group.size());
  if (newLength > kMaxEntryLength) {
    screen_.Bell();
    return;
  }
  const std::size_t replaced = insert_ ? 0 : std::min(group.size(), text_.size() - position_);
  Replace(position_, group + text_.substr(position_ + replaced), position_ + group.size());
}

// The text from `from` on becomes `newText`. The echo is rewritten from
// there, cells the text no longer covers are blanked, and the cursor goes
// back to the new editing position.
void Editor::Replace(std::size_t from, Text newText, std::size_t newPosition) {
  const std::size_t oldLength = text_.size();
  text_.replace(from, Text::npos, newText);
  Echo(from, newText);
  if (oldLength > text_.size()) {
    Echo(text_.size(), Text(oldLength - text_.size(), ' '));
  }
  position_ = newPosition;
  PlaceAt(position_);
}

void Editor::MoveTo(std::size_t newPosition) {
  position_ = newPosition;
  PlaceAt(position_);
}

// Writes `text` at the cells of positions from `from` on. A character that
// begins a new stretch goes through the character path from the end of the
// one before, so that it wraps, and scrolls on rows 24 and 25, as any text
// written there does.
void Editor::Echo(std::size_t from, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + from + i;
    const std::size_t stretch = offset / kScreenColumns;
    if (stretch < stretchRows_.size()) {
      screen_.PlaceCursor(stretchRows_[stretch], static_cast<int>(offset % kScreenColumns) + 1);
      screen_.WriteText(text.substr(i, 1));
      continue;
    }
    PlaceAt(from + i);  // the pending wrap at the end of the stretch before
    const int scrollsBefore = screen_.scrolls();
    screen_.WriteText(text.substr(i, 1));
    const int scrolled = screen_.scrolls() - scrollsBefore;
    for (int& row : stretchRows_) {
      if (row <= kScrollRegionLastRow) {
        row = std::max(1, row - scrolled);
      }
    }
    stretchRows_.push_back(screen_.row());
  }
}

// The cursor to the cell of `position`. Just past the last cell of a full
// stretch with nothing after it, the cursor waits as after writing that
// cell: at column 81 of its row, so the next character wraps.
void Editor::PlaceAt(std::size_t position) {
  const std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + position;
  const std::size_t stretch = offset / kScreenColumns;
  if (stretch < stretchRows_.size()) {
    screen_.PlaceCursor(stretchRows_[stretch], static_cast<int>(offset % kScreenColumns) + 1);
    return;
  }
  screen_.PlaceCursor(stretchRows_.back(), kScreenColumns);
  screen_.WriteText(std::string_view(text_).substr(position - 1, 1));
}

void Editor::Break() {
  MoveTo(text_.size());
  console_.device.DiscardKeys();
  screen_.WriteText("*Break*");
  screen_.ShowCursor(CursorShape::kHidden);
  throw BreakStop();
}

// One value from the typed line, or nothing when the line holds more than
// one (a comma outside double quotes, or text after the closing quote).
std::optional<Text> FieldValue(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return Text();
  }
  if (line[start] == '"') {
    const std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos) {
      return Text(line.substr(start + 1));
    }
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) {
      return std::nullopt;
    }
    return Text(line.substr(start + 1, close - start - 1));
  }
  if (line.find(',', start) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::size_t end = line.find_last_not_of(' ');
  return Text(line.substr(start, end + 1 - start));
}

}  // namespace

Text LineEntry(Console& console, std::string_view prompt) {
  TextScreen& screen = console.screen;
  for (;;) {
    screen.WriteText(prompt);
    if (screen.column() > kScreenColumns) {
      screen.LineEnd();
    }
    const Text line = Editor(console).Run();
    if (std::optional<Text> value = FieldValue(line)) {
      return *value;
    }
    screen.LineEnd();
    screen.WriteText("Redo from start");
    screen.LineEnd();
  }
}

}  // namespace quadrell
