// Runs a screen procedure on the memory console with scripted keys, until
// it returns or the keys run out (the procedure is then waiting at an
// entry, and the screen can be compared as it stands).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/memory_console.h"
#include "console/text_screen.h"
#include "tests/support/maps/screen_map.h"

namespace quadrell::testing {

class Scenario {
 public:
  Scenario();

  // Types the keys of the script (see key_script.h), each on its own.
  Scenario& Keys(std::string_view script);
  // Runs `procedure`; true when it returned, false when it was still
  // waiting for a key when the script ran out.
  bool Run(const std::function<void(Console&)>& procedure);

  ScreenMap Map() const { return MapOf(device_, true); }
  // The glyphs of `row` from `column`, `count` cells.
  std::string Cells(int row, int column, int count) const;
  int bells() const { return device_.bells(); }
  MemoryConsole& device() { return device_; }
  TextScreen& screen() { return screen_; }
  Console& console() { return console_; }

 private:
  MemoryConsole device_;
  TextScreen screen_{device_};
  Console console_{device_, screen_};
};

}  // namespace quadrell::testing
