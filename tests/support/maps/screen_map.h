// Whole screens as readable pictures: 25 lines of glyphs and 25 lines of
// colour letters, compared as one. Expected maps are text files in
// tests/screens/, written by hand from the layout of each screen.
//
// File format:
//   # comment lines (only before "glyphs:")
//   glyphs:
//   25 lines of up to 80 glyphs (UTF-8); a short line is padded with blanks
//   colours:                      (or "renditions:", for a terminal without
//                                 colours)
//   25 lines of 80 colour letters (legend below; '*' in an expectation
//   accepts any colour)
//   cursor: ROW COLUMN            (optional)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "console/memory_console.h"

namespace quadrell::testing {

// The colour legend: one letter for each colour pair the program uses.
//   k black on cyan      c blue on cyan        B bright white on blue
//   Y yellow on blue     g black on grey       s black on black (shadow)
//   w grey on black      W bright white on grey   ? anything else
// The rendition legend, for a terminal without colours:
//   . plain   b bold   r reverse   R reverse and bold   u underlined
//   U underlined and bold   ? anything else
char ColourLetter(std::uint8_t attribute);
std::optional<std::uint8_t> AttributeOfLetter(char letter);

struct ScreenMap {
  std::array<std::u32string, kScreenRows> glyphs;
  std::array<std::string, kScreenRows> colours;
  std::optional<std::pair<int, int>> cursor;
  bool renditions = false;  // letters of the rendition legend

  std::string GlyphRow(int row) const;  // UTF-8, 1-based row
};

ScreenMap MapOfCells(const CellGrid& cells);
ScreenMap MapOf(const MemoryConsole& console, bool withCursor = false);
ScreenMap ParseMap(std::string_view text);
// A file under tests/screens/.
ScreenMap LoadMap(const std::string& name);
std::string FormatMap(const ScreenMap& map);

// Equal glyphs everywhere, equal colours where the expectation is not '*',
// and the cursor if the expectation names one. The failure message shows
// both maps side by side with the differing rows and cells marked.
::testing::AssertionResult SameScreen(const ScreenMap& expected, const ScreenMap& actual);

}  // namespace quadrell::testing
