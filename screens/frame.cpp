/*
 * Draws the opening, footer, boxes and shadows that screens share. Colours carry over from call to
 * call: OpenScreen leaves 15 on 1 and Cast leaves 0 on 0, while a box is drawn in what its caller
 * has set. Where parts overlap, the one written last is seen.
 */
#include "screens/frame.h"

#include <string>

namespace quadrell {
namespace {

// Double-line characters by their code page 437 numbers.
constexpr int kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr int kVertical = 186, kHorizontal = 205;

void WriteCharAt(TextScreen& screen, int row, int column, int code) {
  WriteLineAt(screen, row, column, RepeatChar(1, code));
}

}  // namespace

void OpenScreen(TextScreen& screen, int foreground, std::string_view bar) {
  // Set before the clear, which fills the screen with them.
  screen.SetColours(foreground, 3);
  screen.ClearScreen();
  screen.SetColours(15, 1);
  WriteLineAt(screen, 2, 1, bar);
}

void WriteFooter(TextScreen& screen, std::string_view footer) {
  WriteLineAt(screen, 25, 1, footer);
}

void DoubleBox::DrawTopEdge(TextScreen& screen) const {
  // With left 20, right 59 and width 39 this fills 21 to 59, so the right corner must come after
  // it.
  WriteLineAt(screen, top, left + 1, RepeatChar(edgeWidth, kHorizontal));
  WriteCharAt(screen, top, left, kTopLeft);
  WriteCharAt(screen, top, right, kTopRight);
}

void DoubleBox::DrawSides(TextScreen& screen) const {
  for (int row = top + 1; row < bottom; ++row) {
    WriteCharAt(screen, row, left, kVertical);
    WriteCharAt(screen, row, right, kVertical);
  }
}

void DoubleBox::DrawBottomEdge(TextScreen& screen, EdgeOrder order) const {
  const Text edge = RepeatChar(edgeWidth, kHorizontal);
  if (order == EdgeOrder::kEdgeFirst) {
    WriteLineAt(screen, bottom, left + 1, edge);
  }
  WriteCharAt(screen, bottom, left, kBottomLeft);
  WriteCharAt(screen, bottom, right, kBottomRight);
  // In this order the right corner survives only if edgeWidth is at most right - left - 1.
  if (order == EdgeOrder::kCornersFirst) {
    WriteLineAt(screen, bottom, left + 1, edge);
  }
}

void DoubleBox::Draw(TextScreen& screen) const {
  DrawTopEdge(screen);
  DrawSides(screen);
  DrawBottomEdge(screen);
}

void Shadow::Cast(TextScreen& screen) const {
  screen.SetColours(0, 0);
  for (int row = firstRow; row <= lastRow; ++row) {
    WriteLineAt(screen, row, column, "  ");
  }
  // With column 60 and width 40 the run starts at 22 and ends at 61.
  WriteLineAt(screen, belowRow, column + 2 - belowWidth,
              std::string(static_cast<std::size_t>(belowWidth), ' '));
}

}  // namespace quadrell
