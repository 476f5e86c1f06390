// What a terminal shows, read back from tmux's `capture-pane -p -e`: the
// glyphs and colours of the top-left 80x25 cells, and the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console_device.h"
#include "tests/support/maps/screen_map.h"

namespace quadrell::testing {

struct TerminalCell {
  char32_t glyph = U' ';
  std::optional<int> foreground;  // 0-15; nothing: the terminal's default
  std::optional<int> background;  // 0-7; nothing: the default or a bright one
  bool blink = false;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool other = false;  // 256 colours, ...: no text attribute says it

  // Nothing when a colour is the terminal's default or something else is on.
  // Bold on a dark foreground is its bright half, as a terminal of 8 colours
  // shows it.
  std::optional<std::uint8_t> attribute() const;
  // The rendition letter of a terminal without colours (see ScreenMap); '?'
  // where colours are set or something else is on.
  char RenditionLetter() const;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// What the terminal shows in its top-left 80x25 cells.
struct TerminalScreen {
  std::array<std::array<TerminalCell, kScreenColumns>, kScreenRows> cells{};
  std::pair<int, int> cursor{1, 1};  // row, column from 1

  // Colours as legend letters; '?' for a colour outside the legend and for
  // the terminal's default colours.
  ScreenMap Map() const;
  // Renditions as their letters, for a terminal without colours.
  ScreenMap RenditionMap() const;
  // The same, to be compared with `expected`: a blank shows nothing of its
  // foreground (nor of blinking), so a blank whose background is the
  // expected one takes the expected letter. A map of renditions is read as
  // renditions, a blank showing nothing of bold.
  ScreenMap Map(const ScreenMap& expected) const;
  std::string Row(int row) const;  // glyphs as UTF-8, 1-based row
  bool Contains(std::string_view text) const;
};

// `capture-pane -p -e` output read back into cells. Colours carry on from
// one line to the next, as tmux writes them; cells after the end of a line
// are blanks in the default colours.
TerminalScreen ParseCapture(std::string_view capture);

}  // namespace quadrell::testing
