/*
 * Models a one-line text entry: its text, cursor position, insert mode and the range of bells it
 * may ring. ApplyReads takes the keys read between two waits, checks that they form a permitted
 * group, and passes typed ones to Place together and a final other key to Press. Place is the only
 * way text grows, so the length limit is enforced there. The position stays between 0 and the text
 * length, which the erasing and word steps depend on. FieldRuleValue stands apart and works out
 * the value of a line of input.
 */
#include "tests/support/models/entry_model.h"

#include <algorithm>

namespace quadrell::testing {
namespace {

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsOneOf(std::uint8_t code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// Codes below 32 count as typed only if listed here; the others are commands, have no function or
// ring the bell in Press. A code added to this list never reaches the branches of Press, because
// typed keys are handled first.
bool EntryModel::IsTyped(Key key) {
  if (!key.IsChar()) {
    return false;
  }
  const std::uint8_t code = key.code();
  return code >= 32 || IsOneOf(code, {1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26});
}

// Works on a copy, so a group that would pass the limit is refused whole, with one bell and
// nothing changed. In overwrite mode characters replace until the end of the text and then append:
// "xy" at position 2 of "ABC" gives "ABxy" and position 4. A full entry can thus still be
// overwritten.
void EntryModel::Place(std::string_view codes) {
  std::string next = text_;
  std::size_t at = position_;
  for (const char c : codes) {
    if (insert_ || at == next.size()) {
      next.insert(at, 1, c);
    } else {
      next[at] = c;
    }
    ++at;
  }
  if (next.size() > kEntryLimit) {
    ++fewestBells_;
    ++mostBells_;
    return;
  }
  text_ = next;
  position_ = at;
  widest_ = std::max(widest_, text_.size());
}

void EntryModel::Erase(std::size_t from, std::size_t count) {
  text_.erase(from, count);
}

void EntryModel::TypeTogether(std::string_view codes) {
  Place(codes);
}

EntryStep EntryModel::Press(Key key) {
  if (IsTyped(key)) {
    const char c = static_cast<char>(key.code());
    Place(std::string_view(&c, 1));
    return EntryStep::kEditing;
  }
  const auto code = key.code();
  // Matches a key by its extended code or by the control code that does the same, such as Left and
  // 29.
  const auto is = [&](ExtendedKey extended, int control) {
    return key.Is(extended) || (control >= 0 && key.IsChar(static_cast<std::uint8_t>(control)));
  };
  const std::size_t length = text_.size();

  // Keys that leave insert mode on, or have no effect on it.
  if (key.IsChar(8)) {
    if (position_ > 0) {
      Erase(position_ - 1, 1);
      // At position 0 the key removes the first character instead, and the cursor stays where it
      // is.
      --position_;
    } else if (length > 0) {
      Erase(0, 1);
    }
    return EntryStep::kEditing;
  }
  if (key.Is(ExtendedKey::kDelete)) {
    if (position_ < length) {
      Erase(position_, 1);
    }
    return EntryStep::kEditing;
  }
  if (key.IsChar(9)) {
    // Fills with blanks to the next multiple of 8: 5 of them from position 3, and a full 8 from
    // position 8. They go through Place, so in overwrite mode they replace text, and if they do
    // not all fit none is placed.
    Place(std::string(8 - position_ % 8, ' '));
    return EntryStep::kEditing;
  }
  if (is(ExtendedKey::kInsert, 18)) {
    insert_ = !insert_;
    return EntryStep::kEditing;
  }
  if (key.Is(ExtendedKey::kF1) || key.Is(ExtendedKey::kF2) || key.Is(ExtendedKey::kF3) ||
      key.Is(ExtendedKey::kF4) || key.Is(ExtendedKey::kF5) || key.Is(ExtendedKey::kF6) ||
      key.Is(ExtendedKey::kF7) || key.Is(ExtendedKey::kF8) || key.Is(ExtendedKey::kF9) ||
      key.Is(ExtendedKey::kF10) || key.Is(ExtendedKey::kF11) || key.Is(ExtendedKey::kF12)) {
    return EntryStep::kEditing;
  }
  if (key.IsChar() && IsOneOf(code, {0, 20})) {
    // Only the upper count rises, so a test that compares bells against the range accepts either
    // outcome.
    ++mostBells_;  // no function: silence or the bell
    return EntryStep::kEditing;
  }

  // Keys that switch insert mode off before they act.
  const bool endsInsert =
      key.IsChar(13) || key.IsChar(27) || key.IsChar(21) || is(ExtendedKey::kLeft, 29) ||
      is(ExtendedKey::kRight, 28) || is(ExtendedKey::kHome, 11) || is(ExtendedKey::kEnd, 14) ||
      is(ExtendedKey::kCtrlLeft, 2) || is(ExtendedKey::kCtrlRight, 6) ||
      is(ExtendedKey::kCtrlEnd, 5) || key.IsChar(10) || is(ExtendedKey::kBreak, 3);
  // What is left here, such as Up, Down or code 7, surely rings, so both counts rise. Insert mode
  // is kept.
  if (!endsInsert) {
    ++fewestBells_;
    ++mostBells_;
    return EntryStep::kEditing;
  }
  // Done before the returns below, so Enter and Break end insert mode as well.
  insert_ = false;
  if (key.IsChar(13)) {
    return EntryStep::kEnter;
  }
  if (is(ExtendedKey::kBreak, 3)) {
    return EntryStep::kBreak;
  }
  if (key.IsChar(27) || key.IsChar(21)) {
    text_.clear();
    position_ = 0;
  } else if (is(ExtendedKey::kLeft, 29)) {
    position_ -= position_ > 0 ? 1 : 0;
  } else if (is(ExtendedKey::kRight, 28)) {
    if (position_ < length) {
      ++position_;
    } else {
      // Right at the end of the text adds a blank and moves past it, or rings the bell if the
      // entry is full.
      Place(" ");
    }
  } else if (is(ExtendedKey::kHome, 11)) {
    position_ = 0;
  } else if (is(ExtendedKey::kEnd, 14)) {
    position_ = length;
  } else if (is(ExtendedKey::kCtrlLeft, 2)) {
    // Steps back over separators first and then over the word, to land on its first character. In
    // "AB  CD" position 6 goes to 4, and 4 goes to 0.
    while (position_ > 0 && !IsWordCharacter(text_[position_ - 1])) {
      --position_;
    }
    while (position_ > 0 && IsWordCharacter(text_[position_ - 1])) {
      --position_;
    }
  } else if (is(ExtendedKey::kCtrlRight, 6)) {
    // The mirror order, word first and then separators, stops at the start of the next word: in
    // "AB  CD" position 0 goes to 4. With no further word it stops at the end of the text.
    while (position_ < length && IsWordCharacter(text_[position_])) {
      ++position_;
    }
    while (position_ < length && !IsWordCharacter(text_[position_])) {
      ++position_;
    }
  } else if (is(ExtendedKey::kCtrlEnd, 5)) {
    text_.erase(position_);
  }
  return EntryStep::kEditing;  // Ctrl-J: nothing
}

// Returns an empty string when the reads are acceptable, otherwise what was wrong with them. The
// step stays kEditing unless a key after the group changes it.
std::string EntryModel::ApplyReads(const std::vector<KeyRead>& reads, EntryStep& step) {
  step = EntryStep::kEditing;
  if (reads.empty()) {
    return "the entry waited again without reading a key";
  }
  std::size_t typed = 0;
  if (IsTyped(reads[0].key)) {
    std::string group;
    while (typed < reads.size() && IsTyped(reads[typed].key)) {
      group += static_cast<char>(reads[typed].key.code());
      ++typed;
    }
    if (group.size() > kTypeAheadGroup) {
      return "a group of " + std::to_string(group.size()) + " typed keys was placed together";
    }
    // A group may end before it is full only if no key was waiting or the next one is not a typed
    // key. A full group may leave more keys waiting.
    const bool stoppedEarly = group.size() < kTypeAheadGroup && typed == reads.size();
    if (stoppedEarly && reads.back().moreWaiting) {
      return "a group of typed keys ended while more keys were waiting";
    }
    if (typed > 0 && typed < reads.size() && !reads[typed - 1].moreWaiting) {
      return "a key was read after the burst had ended";
    }
    // Placing the group in one call matters near the limit: with room for one character, "ab" is
    // refused whole with one bell, while pressed singly the "a" would go in.
    TypeTogether(group);
  }
  // At most one key that is not typed may follow the group. The group has already been placed when
  // this is reported.
  if (reads.size() - typed > 1) {
    return "more than one key was read before the entry waited again";
  }
  if (typed < reads.size()) {
    step = Press(reads[typed].key);
  }
  return "";
}

// Gives the value of a line that holds a single field, or none if it holds more. Quotes protect
// commas and blanks: "A, B" in quotes gives A, B, while the same text without them gives no value.
// An empty or blank line gives an empty value, not none.
std::optional<std::string> FieldRuleValue(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && line[at] == ' ') {
    ++at;
  }
  if (at < line.size() && line[at] == '"') {
    const std::size_t close = line.find('"', at + 1);
    if (close == std::string_view::npos) {
      // A quote that is never closed takes the rest of the line, trailing blanks included.
      return std::string(line.substr(at + 1));
    }
    std::size_t rest = close + 1;
    while (rest < line.size() && line[rest] == ' ') {
      ++rest;
    }
    if (rest < line.size()) {
      return std::nullopt;
    }
    return std::string(line.substr(at + 1, close - at - 1));
  }
  const std::size_t comma = line.find(',', at);
  if (comma != std::string_view::npos) {
    return std::nullopt;
  }
  std::string value(line.substr(at));
  // Only unquoted values lose their trailing blanks; blanks inside, as in A B, are kept.
  while (!value.empty() && value.back() == ' ') {
    value.pop_back();
  }
  return value;
}

}  // namespace quadrell::testing
