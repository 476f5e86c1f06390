// The keyboard of a console: its key events through the key table (a key
// held down comes as one event with a repeat count), its window-size
// events, and the breaks. Ctrl+Break comes as a key event, as a control
// event or as both: one press is one break.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "console/device.h"

namespace quadrell {

class ConsoleKeyboard {
 public:
  explicit ConsoleKeyboard(HANDLE in) : in_(in) {}

  // A break for the control events counted past those given so far, then
  // everything the console holds now; nothing waits.
  Input Read(int breaksSignalled);
  // Drops everything the console holds, and the breaks counted so far.
  std::optional<Stop> Discard(int breaksSignalled);

 private:
  void Take(const INPUT_RECORD& record, Input& input);
  void TakeKey(Key key, std::vector<Key>& keys);

  HANDLE in_;
  // Ctrl+Break seen as key events, and breaks given, whichever way they
  // came.
  int breakKeys_ = 0;
  int breaksGiven_ = 0;
};

}  // namespace quadrell
