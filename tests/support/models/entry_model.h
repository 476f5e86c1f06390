// A model of one line entry, written from the rules of the editing keys
// alone and kept apart from console/line_entry.cpp: the text, the editing
// position and the insert mode after each key, with no screen. Checks of
// the real entry compare its echo and cursor with this model.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"

namespace quadrell::testing {

inline constexpr std::size_t kEntryLimit = 255;
inline constexpr std::size_t kTypeAheadGroup = 16;

enum class EntryStep { kEditing, kEnter, kBreak };

// A key as the entry read it, and whether more keys of the same burst were
// still waiting after it.
struct KeyRead {
  Key key;
  bool moreWaiting;
};

class EntryModel {
 public:
  // True for the keys that are typed into the text.
  static bool IsTyped(Key key);

  // One key that is not typed, or one typed character on its own.
  EntryStep Press(Key key);
  // Typed characters placed together; refused whole, with one bell, when
  // they would make the text longer than the limit.
  void TypeTogether(std::string_view codes);

  // The keys read between two waits for a key: typed characters read
  // together form one group, and at most one other key follows them. An
  // empty result means the reads are as the grouping rule allows; otherwise
  // it says what is wrong. `step` is what the last key did.
  std::string ApplyReads(const std::vector<KeyRead>& reads, EntryStep& step);

  const std::string& text() const { return text_; }
  std::size_t position() const { return position_; }
  bool insert() const { return insert_; }
  // The longest the text has been: the echo covers that many cells.
  std::size_t widest() const { return widest_; }
  // Ctrl-@ and Ctrl-T have no function, and may ring the bell or not.
  int fewestBells() const { return fewestBells_; }
  int mostBells() const { return mostBells_; }

 private:
  void Place(std::string_view codes);
  void Erase(std::size_t from, std::size_t count);

  std::string text_;
  std::size_t position_ = 0;
  bool insert_ = false;
  std::size_t widest_ = 0;
  int fewestBells_ = 0;
  int mostBells_ = 0;
};

// The one value the field rule takes from a typed line, or nullopt when the
// line holds more than one and the entry asks again.
std::optional<std::string> FieldRuleValue(std::string_view line);

}  // namespace quadrell::testing
