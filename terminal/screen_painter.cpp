#include "terminal/screen_painter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/cp437.h"
#include "terminal/terminal_sequences.h"

namespace quadrell {
namespace {

bool IsBlank(Cell cell) {
  return cell.code == ' ' || cell.code == 0;
}

// How a step of the row painter covers its cells.
enum class Step : std::uint8_t { kSkip, kWrite, kEraseCharacters, kEraseLine };

// A way of having settled the first columns of a row: its cost so far, the
// terminal state it leaves, and the step that led to it.
struct Node {
  int cost = 0;
  std::optional<Position> cursor;
  std::optional<std::uint8_t> attribute;
  int previous = -1;  // index among the nodes of `previousColumn`
  int previousColumn = 0;
  Step step = Step::kSkip;
  int count = 0;  // cells an erase covers
};

// Keeps the cheaper of two nodes that leave the terminal in the same state.
void Offer(std::vector<Node>& nodes, const Node& node) {
  for (Node& existing : nodes) {
    if (existing.cursor == node.cursor && existing.attribute == node.attribute) {
      if (node.cost < existing.cost) {
        existing = node;
      }
      return;
    }
  }
  nodes.push_back(node);
}

int Length(std::string_view text) {
  return static_cast<int>(text.size());
}

// Drops the nodes that the cheapest one can turn into by moving the cursor
// and changing colours for no more than they cost: they never win.
void Prune(std::vector<Node>& nodes) {
  if (nodes.size() < 2) {
    return;
  }
  const Node best = *std::min_element(nodes.begin(), nodes.end(),
                                      [](const Node& a, const Node& b) { return a.cost < b.cost; });
  std::erase_if(nodes, [&best](const Node& node) {
    // An unknown cursor or colour is never better than a known one.
    const int move = node.cursor ? CursorMoveLength(best.cursor, *node.cursor) : 0;
    const int colours = node.attribute ? AttributeChangeLength(best.attribute, *node.attribute) : 0;
    const bool same = node.cursor == best.cursor && node.attribute == best.attribute;
    return !same && best.cost + move + colours <= node.cost;
  });
}

}  // namespace

void ScreenPainter::HideCursorIfWanted(const Frame& wanted) {
  if (wanted.cursorShape == CursorShape::kHidden && terminal_.cursorVisible != false) {
    Send(kHideCursor);
    terminal_.cursorVisible = false;
  }
}

void ScreenPainter::Clear(std::uint8_t attribute) {
  SetAttribute(attribute);
  Send(kClearScreen);
  for (Row& row : cells_) {
    row.fill(Cell{' ', attribute});
  }
  // Some terminals home the cursor on a clear, others leave it.
  terminal_.cursor.reset();
}

void ScreenPainter::Scroll(int count, std::uint8_t attribute) {
  // The new rows take the colours in force on most terminals.
  SetAttribute(attribute);
  Send(kScrollRegionRows1To24);
  Send(ScrollUp(count));
  Send(kResetScrollRegion);
  for (int row = 0; row < kScrollRegionLastRow; ++row) {
    if (row + count < kScrollRegionLastRow) {
      cells_[row] = cells_[row + count];
    } else {
      cells_[row].fill(Cell{' ', attribute});
    }
  }
  // Setting the region homes the cursor on many terminals, not on all.
  terminal_.cursor.reset();
}

void ScreenPainter::PaintCells(const CellGrid& wanted, std::optional<Position> cursorTarget) {
  // The first differing cell of each row, if any.
  std::array<std::optional<int>, kScreenRows> firstChange;
  for (int row = 0; row < kScreenRows; ++row) {
    if (SameRow(cells_[row], wanted[row])) {
      continue;  // most rows are untouched between two keys
    }
    for (int column = 0; column < kScreenColumns; ++column) {
      if (!(cells_[row][column] == wanted[row][column])) {
        firstChange[row] = column + 1;
        break;
      }
    }
  }
  for (int row = 0; row < kScreenRows; ++row) {
    if (!firstChange[row]) {
      continue;
    }
    // Where the cursor goes next: the next row's first change, or its place.
    std::optional<Position> next = cursorTarget;
    for (int later = row + 1; later < kScreenRows; ++later) {
      if (firstChange[later]) {
        next = Position{later + 1, *firstChange[later]};
        break;
      }
    }
    PaintRow(row + 1, wanted[row], next);
  }
}

// Finds the cheapest way through the row's columns from left to right: each
// column is skipped (when it already shows the wanted cell), written, or
// covered by an erase of a run of blanks (ECH, or EL up to the last column).
// Cursor moves and colour changes between the steps count as they cost.
void ScreenPainter::PaintRow(int row, const Row& wanted, std::optional<Position> nextTarget) {
  const Row& shown = cells_[row - 1];
  // For each column: where its run of equal blanks ends, and the last
  // differing cell in that run (-1: none).
  std::array<int, kScreenColumns + 1> runEnd{};
  std::array<int, kScreenColumns + 1> lastChangeInRun{};
  runEnd[kScreenColumns] = kScreenColumns;
  lastChangeInRun[kScreenColumns] = -1;
  for (int column = kScreenColumns - 1; column >= 0; --column) {
    const Cell cell = wanted[column];
    const bool continues = column + 1 < kScreenColumns && IsBlank(wanted[column + 1]) &&
                           wanted[column + 1].attribute == cell.attribute;
    runEnd[column] = continues ? runEnd[column + 1] : column + 1;
    const int laterChange = continues ? lastChangeInRun[column + 1] : -1;
    lastChangeInRun[column] =
        !(shown[column] == cell) ? std::max(column, laterChange) : laterChange;
  }

  // Only the stretch from a little before the first change to the last
  // change is weighed: re-sending a few unchanged cells can beat a cursor
  // move, but past the last change the row is simply passed over.
  constexpr int kResendReach = 4;  // CSI n C costs 3 or 4 bytes
  int firstChange = 0;
  while (firstChange < kScreenColumns && shown[firstChange] == wanted[firstChange]) {
    ++firstChange;
  }
  int lastChange = kScreenColumns - 1;
  while (lastChange > firstChange && shown[lastChange] == wanted[lastChange]) {
    --lastChange;
  }
  const int start = std::max(0, firstChange - kResendReach);

  std::array<std::vector<Node>, kScreenColumns + 1> nodes;
  nodes[start].push_back(Node{0, terminal_.cursor, terminal_.attribute, -1, start});
  for (int column = start; column < kScreenColumns; ++column) {
    if (column > lastChange) {
      // Nothing changes from here on: straight to the end of the row.
      for (int index = 0; index < static_cast<int>(nodes[column].size()); ++index) {
        Node skip = nodes[column][index];
        skip.previous = index;
        skip.previousColumn = column;
        skip.step = Step::kSkip;
        Offer(nodes[kScreenColumns], skip);
      }
      continue;
    }
    Prune(nodes[column]);
    const Cell cell = wanted[column];
    const Position here{row, column + 1};
    for (int index = 0; index < static_cast<int>(nodes[column].size()); ++index) {
      const Node from = nodes[column][index];
      const auto reach = [&](std::uint8_t attribute) {
        return from.cost + CursorMoveLength(from.cursor, here) +
               AttributeChangeLength(from.attribute, attribute);
      };
      if (shown[column] == cell) {
        Node skip = from;
        skip.previous = index;
        skip.previousColumn = column;
        skip.step = Step::kSkip;
        Offer(nodes[column + 1], skip);
      }
      // Autowrap is off: after the last column the cursor stays there.
      const Position after{row, std::min(column + 2, kScreenColumns)};
      Offer(nodes[column + 1], Node{reach(cell.attribute) + Length(GlyphText(cell.code)), after,
                                    cell.attribute, index, column, Step::kWrite});
      if (!IsBlank(cell) || lastChangeInRun[column] < column) {
        continue;
      }
      const int dearest = reach(cell.attribute);
      if (runEnd[column] == kScreenColumns) {
        Offer(nodes[kScreenColumns],
              Node{dearest + Length(kEraseToEndOfLine), here, cell.attribute, index, column,
                   Step::kEraseLine, kScreenColumns - column});
      }
      // Up to the last change in the run, or the whole run.
      for (const int end : {lastChangeInRun[column] + 1, runEnd[column]}) {
        const int count = end - column;
        Offer(nodes[end], Node{dearest + Length(EraseCharacters(count)), here, cell.attribute,
                               index, column, Step::kEraseCharacters, count});
      }
    }
  }

  std::vector<Node>& last = nodes[kScreenColumns];
  const auto total = [&](const Node& node) {
    return node.cost + (nextTarget ? CursorMoveLength(node.cursor, *nextTarget) : 0);
  };
  const Node* best = &*std::min_element(
      last.begin(), last.end(), [&](const Node& a, const Node& b) { return total(a) < total(b); });

  std::vector<const Node*> steps;
  for (int column = kScreenColumns; column > start;) {
    steps.push_back(best);
    const int previousColumn = best->previousColumn;
    best = &nodes[previousColumn][best->previous];
    column = previousColumn;
  }
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
    const Node& step = **it;
    const int column = step.previousColumn + 1;
    switch (step.step) {
      case Step::kSkip:
        break;
      case Step::kWrite:
        Write(row, column, wanted[column - 1]);
        break;
      case Step::kEraseCharacters:
      case Step::kEraseLine:
        Erase(row, column, step.count, wanted[column - 1].attribute, step.step == Step::kEraseLine);
        break;
    }
  }
}

void ScreenPainter::PlaceCursor(const Frame& wanted) {
  if (wanted.cursorShape == CursorShape::kHidden) {
    HideCursorIfWanted(wanted);
    return;
  }
  const Position to{wanted.cursorRow, wanted.cursorColumn};
  std::string move = CursorMove(terminal_.cursor, to);
  if (std::optional<std::string> resend = Resend(to); resend && resend->size() < move.size()) {
    move = *resend;
  }
  Send(move);
  terminal_.cursor = to;
  if (terminal_.cursorShape != wanted.cursorShape) {
    Send(wanted.cursorShape == CursorShape::kUnderline ? kSteadyUnderlineCursor
                                                       : kSteadyBlockCursor);
    terminal_.cursorShape = wanted.cursorShape;
  }
  if (terminal_.cursorVisible != true) {
    Send(kShowCursor);
    terminal_.cursorVisible = true;
  }
}

std::optional<std::string> ScreenPainter::Resend(Position to) const {
  if (!terminal_.cursor || !terminal_.attribute || terminal_.cursor->row != to.row ||
      terminal_.cursor->column >= to.column) {
    return std::nullopt;
  }
  std::string text;
  for (int column = terminal_.cursor->column; column < to.column; ++column) {
    const Cell cell = cells_[to.row - 1][column - 1];
    if (cell.attribute != *terminal_.attribute) {
      return std::nullopt;
    }
    text += GlyphText(cell.code);
  }
  return text;
}

void ScreenPainter::SetAttribute(std::uint8_t attribute) {
  Send(AttributeChange(terminal_.attribute, attribute));
  terminal_.attribute = attribute;
}

void ScreenPainter::MoveTo(Position to) {
  Send(CursorMove(terminal_.cursor, to));
  terminal_.cursor = to;
}

void ScreenPainter::Write(int row, int column, Cell cell) {
  MoveTo(Position{row, column});
  SetAttribute(cell.attribute);
  Send(GlyphText(cell.code));
  cells_[row - 1][column - 1] = cell;
  terminal_.cursor = Position{row, std::min(column + 1, kScreenColumns)};
}

void ScreenPainter::Erase(int row, int column, int count, std::uint8_t attribute,
                          bool toEndOfLine) {
  MoveTo(Position{row, column});
  SetAttribute(attribute);
  Send(toEndOfLine ? std::string(kEraseToEndOfLine) : EraseCharacters(count));
  for (int i = 0; i < count; ++i) {
    cells_[row - 1][column - 1 + i] = Cell{' ', attribute};
  }
}

}  // namespace quadrell
