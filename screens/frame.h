// What the title screen, the main menu and the calculation screens share:
// the cyan opening with the bar on row 2, the footer on row 25, the
// double-line box in 14 on 9 and the black shadow it casts.
#pragma once

#include <string_view>

#include "console/text_screen.h"

namespace quadrell {

// The header text at the top of the menu and of every calculation screen.
inline constexpr std::string_view kHeaderBar =
    "                              TALVERIN - QUADRELL                               ";

// Sets `foreground` on 3 and clears, then writes `bar` at (2, 1) in 15 on 1,
// which stays set.
void OpenScreen(TextScreen& screen, int foreground, std::string_view bar);
// The 80-character footer at (25, 1); its line end scrolls rows 1-24 once.
void WriteFooter(TextScreen& screen, std::string_view footer);

// The order in which the two corners and the edge between them are written.
enum class EdgeOrder { kEdgeFirst, kCornersFirst };

// A box of double lines in the colours set, from (top, left) to
// (bottom, right). Each edge is `edgeWidth` lines from the column after the
// left corner, and the right corner is written over the last of them where
// they reach it. The parts are drawn one at a time where a screen writes
// something between them.
struct DoubleBox {
  int top;
  int bottom;
  int left;
  int right;
  int edgeWidth;

  void DrawTopEdge(TextScreen& screen) const;
  // The two sides of every row between the edges, row by row.
  void DrawSides(TextScreen& screen) const;
  void DrawBottomEdge(TextScreen& screen, EdgeOrder order = EdgeOrder::kEdgeFirst) const;
  void Draw(TextScreen& screen) const;
};

// A black shadow: two cells beside a box from `firstRow` to `lastRow`,
// starting at `column`, then a run of `belowWidth` cells on `belowRow` that
// ends under the second of those columns.
struct Shadow {
  int firstRow;
  int lastRow;
  int column;
  int belowRow;
  int belowWidth;

  // Sets 0 on 0 and writes the shadow top to bottom.
  void Cast(TextScreen& screen) const;
};

}  // namespace quadrell
