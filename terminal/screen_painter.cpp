#include "terminal/screen_painter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quadrell {

namespace {

bool IsBlank(Cell cell) {
  return cell.code == ' ' || cell.code == 0;
}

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

// What it costs to go from a node's cursor and colours to `here` in
// `attribute`: a terminal that cannot move with renditions on has them
// turned off first.
int ReachCost(const TerminalDialect& dialect, const Node& from, Position here,
              std::uint8_t attribute) {
  int cost = 0;
  std::optional<std::uint8_t> colours = from.attribute;
  if (from.cursor != here) {
    if (dialect.MoveNeedsPlain(colours)) {
      cost += Length(dialect.plainAttributes());
      colours.reset();
    }
    cost += dialect.MoveLength(from.cursor, here);
  }
  return cost + dialect.AttributeChangeLength(colours, attribute);
}

// Drops the nodes that the cheapest one can turn into by moving the cursor
// and changing colours for no more than they cost: they never win.
void Prune(std::vector<Node>& nodes, const TerminalDialect& dialect) {
  if (nodes.size() < 2) {
    return;
  }
  const Node best = *std::min_element(nodes.begin(), nodes.end(),
                                      [](const Node& a, const Node& b) { return a.cost < b.cost; });
  std::erase_if(nodes, [&best, &dialect](const Node& node) {
    // An unknown cursor or colour is never better than a known one.
    const int move = node.cursor ? dialect.MoveLength(best.cursor, *node.cursor) : 0;
    const int colours =
        node.attribute ? dialect.AttributeChangeLength(best.attribute, *node.attribute) : 0;
    const bool same = node.cursor == best.cursor && node.attribute == best.attribute;
    return !same && best.cost + move + colours <= node.cost;
  });
}

// For each column of the wanted row: where its run of equal cells ends (a
// run of blanks to erase, or of one glyph to repeat), and the last cell in
// that run that differs from what is shown (-1: none).
struct CellRuns {
  std::array<int, kScreenColumns + 1> end{};
  std::array<int, kScreenColumns + 1> lastChange{};
};

CellRuns FindCellRuns(const CellRow& shown, const CellRow& wanted) {
  CellRuns runs;
  runs.end[kScreenColumns] = kScreenColumns;
  runs.lastChange[kScreenColumns] = -1;
  for (int column = kScreenColumns - 1; column >= 0; --column) {
    const Cell cell = wanted[column];
    const bool continues = column + 1 < kScreenColumns && wanted[column + 1] == cell;
    runs.end[column] = continues ? runs.end[column + 1] : column + 1;
    const int laterChange = continues ? runs.lastChange[column + 1] : -1;
    runs.lastChange[column] =
        !(shown[column] == cell) ? std::max(column, laterChange) : laterChange;
  }
  return runs;
}

// The columns worth weighing: from a little before the first change (re-
// sending a few unchanged cells can beat a cursor move) to the last change;
// past it the row is simply passed over.
struct Stretch {
  int start;
  int lastChange;
};

Stretch FindChangedStretch(const CellRow& shown, const CellRow& wanted) {
  constexpr int kResendReach = 4;  // CSI n C costs 3 or 4 bytes
  int firstChange = 0;
  while (firstChange < kScreenColumns && shown[firstChange] == wanted[firstChange]) {
    ++firstChange;
  }
  int lastChange = kScreenColumns - 1;
  while (lastChange > firstChange && shown[lastChange] == wanted[lastChange]) {
    --lastChange;
  }
  return Stretch{std::max(0, firstChange - kResendReach), lastChange};
}

// Every node of `column` carried to the end of the row unchanged.
void PassOverTheRest(Layers& layers, int column) {
  for (int index = 0; index < static_cast<int>(layers[column].size()); ++index) {
    Node skip = layers[column][index];
    skip.back = PaintStep{index, column, PaintStep::kSkip};
    Offer(layers[kScreenColumns], skip);
  }
}

// What the row painter weighs besides the cells: the terminal's ways.
struct RowContext {
  int row;
  const CellRow& shown;
  const CellRow& wanted;
  // The wanted cells with the colours the program gave its blanks, which
  // the text next to them usually shares.
  const CellRow& original;
  const CellRuns& runs;
  const TerminalCapabilities& capabilities;
  const TerminalDialect& dialect;
};

// Where the cursor stands after a write that ends in `column` (1-based):
// past it, or in the last column where autowrap is off. With autowrap on, a
// write in the last column leaves it waiting there (xenl) or moves it to the
// next row; many terminals do the one whatever their entry says, so it is
// taken as not known, and only an absolute move follows.
std::optional<Position> AfterWrite(const TerminalDialect& dialect, int row, int column) {
  if (column < kScreenColumns) {
    return Position{row, column + 1};
  }
  if (!dialect.autowrapStays()) {
    return Position{row, kScreenColumns};
  }
  return std::nullopt;
}

// Up to the last change in the run, or the whole run.
std::array<int, 2> RunEnds(const CellRuns& runs, int column) {
  return {runs.lastChange[column] + 1, runs.end[column]};
}

// A run of one glyph as the glyph and a repeat of it, where the terminal has
// REP and the glyph is a character of its own (not a switch of sets).
void OfferRepeats(Layers& layers, const RowContext& context, int column, int index, int reach,
                  std::uint8_t attribute) {
  const Cell cell = context.wanted[column];
  const TerminalDialect& dialect = context.dialect;
  if (!dialect.repeats() || context.capabilities.glyphs.Shifted(cell.code)) {
    return;
  }
  const int glyph = Length(context.capabilities.glyphs.Text(cell.code));
  if (glyph > 1 && !dialect.repeatsAnyGlyph()) {
    return;
  }
  for (const int end : RunEnds(context.runs, column)) {
    const int count = end - column;
    // A repeat into the last column with autowrap on could wrap or scroll.
    if (count < 2 || (end == kScreenColumns && dialect.autowrapStays())) {
      continue;
    }
    Offer(layers[end], Node{reach + glyph + dialect.RepeatLength(count - 1),
                            AfterWrite(dialect, context.row, end), attribute,
                            PaintStep{index, column, PaintStep::kRepeat, count, attribute}});
  }
}

// The writes, repeats and erases of `column` from the node `index` in
// `attribute`.
void OfferStepsIn(Layers& layers, const RowContext& context, int column, int index,
                  std::uint8_t attribute) {
  // Steps go only to later columns: the node stays where it is.
  const Node& from = layers[column][index];
  const Cell cell = context.wanted[column];
  const CellRuns& runs = context.runs;
  const int row = context.row;
  const Position here{row, column + 1};
  const TerminalDialect& dialect = context.dialect;
  const int reach = from.cost + ReachCost(dialect, from, here, attribute);
  // A write in the bottom-right cell that would scroll is never offered.
  const bool scrolls = row == kScreenRows && column + 1 == kScreenColumns &&
                       dialect.autowrapStays() && !dialect.lateWrap();
  if (!scrolls) {
    Offer(layers[column + 1], Node{reach + Length(context.capabilities.glyphs.Text(cell.code)),
                                   AfterWrite(dialect, row, column + 1), attribute,
                                   PaintStep{index, column, PaintStep::kWrite, 0, attribute}});
  }
  if (runs.lastChange[column] < column) {
    return;
  }
  // A repeat or an erase of a run starts where the run does, or where what
  // is shown of it stops being right: starting one later never costs less.
  const bool runGoesOn = column > 0 && context.wanted[column - 1] == cell;
  if (runGoesOn && !(context.shown[column - 1] == cell && !(context.shown[column] == cell))) {
    return;
  }
  OfferRepeats(layers, context, column, index, reach, attribute);
  if (!IsBlank(cell) || !dialect.erasesInColour()) {
    return;
  }
  if (runs.end[column] == kScreenColumns && !dialect.eraseLine().empty()) {
    Offer(layers[kScreenColumns], Node{reach + Length(dialect.eraseLine()), here, attribute,
                                       PaintStep{index, column, PaintStep::kEraseLine,
                                                 kScreenColumns - column, attribute}});
  }
  for (const int end : RunEnds(runs, column)) {
    const int count = end - column;
    const int length = dialect.EraseCharactersLength(count);
    if (length >= kNoWay) {
      return;
    }
    Offer(layers[end],
          Node{reach + length, here, attribute,
               PaintStep{index, column, PaintStep::kEraseCharacters, count, attribute}});
  }
}

// The steps that can settle `column` from the node `index` of that column:
// a skip where the cell is already shown, a write, a repeat of a run of one
// glyph, and where a run of blanks begins, an erase of the run (ECH, or EL
// up to the last column) on a terminal whose erases take the colours. Each
// in the colours the program gave the cell; a blank also in those in force
// where they look the same on it, or in them with its background only.
void OfferSteps(Layers& layers, const RowContext& context, int column, int index) {
  const Node& from = layers[column][index];
  const Cell cell = context.wanted[column];
  if (context.shown[column] == cell) {
    Node skip = from;
    skip.back = PaintStep{index, column, PaintStep::kSkip};
    Offer(layers[column + 1], skip);
  }
  const std::uint8_t own = context.original[column].attribute;
  OfferStepsIn(layers, context, column, index, own);
  if (!IsBlank(cell) || !from.attribute) {
    return;
  }
  const TerminalDialect& dialect = context.dialect;
  std::optional<std::uint8_t> kept;
  if (dialect.BlankLook(*from.attribute) == cell.attribute) {
    kept = *from.attribute;
  } else if (const std::optional<std::uint8_t> mixed =
                 dialect.WithBackgroundOf(*from.attribute, cell.attribute);
             mixed && dialect.AttributeChangeLength(from.attribute, *mixed) <
                          dialect.AttributeChangeLength(from.attribute, own)) {
    kept = mixed;
  }
  if (kept && *kept != own) {
    OfferStepsIn(layers, context, column, index, *kept);
  }
}

// The steps of the cheapest way from `start` to the end of the row, counting
// what comes next, in the order they are taken, into `steps`.
void FindCheapestPath(const Layers& layers, int start, const NextPlace& next,
                      const TerminalDialect& dialect, std::vector<PaintStep>& steps) {
  const std::vector<Node>& last = layers[kScreenColumns];
  const auto total = [&](const Node& node) {
    return node.cost + (next.place ? dialect.MoveLength(node.cursor, *next.place) : 0) +
           (next.typing ? dialect.AttributeChangeLength(node.attribute, *next.typing) : 0);
  };
  const Node* node = &*std::min_element(
      last.begin(), last.end(), [&](const Node& a, const Node& b) { return total(a) < total(b); });
  steps.clear();
  for (int column = kScreenColumns; column > start; column = steps.back().column) {
    steps.push_back(node->back);
    node = &layers[node->back.column][node->back.node];
  }
  std::reverse(steps.begin(), steps.end());
}

}  // namespace

void ScreenPainter::HideCursorIfWanted(const Frame& wanted) {
  const TerminalDialect& dialect = Dialect();
  if (wanted.cursorShape == CursorShape::kHidden && terminal_.cursorVisible != false &&
      dialect.hidesCursor()) {
    Send(dialect.hideCursor());
    terminal_.cursorVisible = false;
    if (dialect.cursorShapes() == CursorShapes::kVisibility) {
      terminal_.cursorShape.reset();  // showing it again sets the shape
    }
  }
}

void ScreenPainter::Clear(std::uint8_t attribute) {
  // Without background colour erase a clear would show the terminal's own
  // colours: the renderer never asks for one then.
  SetBlankAttribute(attribute);
  Send(Dialect().clear());
  for (Row& row : cells_) {
    row.fill(Cell{' ', Dialect().BlankLook(attribute)});
  }
  terminal_.cursor = Position{1, 1};
}

void ScreenPainter::Scroll(int count, std::uint8_t attribute) {
  // The new rows take the colours in force on most terminals.
  SetBlankAttribute(attribute);
  Send(Dialect().ScrollRows1To24(count));
  for (int row = 0; row < kScrollRegionLastRow; ++row) {
    if (row + count < kScrollRegionLastRow) {
      cells_[row] = cells_[row + count];
    } else {
      cells_[row].fill(Dialect().erasesInColour() ? Cell{' ', Dialect().BlankLook(attribute)}
                                                  : kUnknownCell);
    }
  }
  // Setting the region homes the cursor on many terminals, not on all.
  terminal_.cursor.reset();
}

void ScreenPainter::PaintCells(const CellGrid& wanted, const CellGrid& original,
                               std::optional<Position> cursorTarget) {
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
    NextPlace next{cursorTarget, std::nullopt};
    if (cursorTarget) {
      next.typing = original[cursorTarget->row - 1][cursorTarget->column - 1].attribute;
    }
    for (int later = row + 1; later < kScreenRows; ++later) {
      if (firstChange[later]) {
        next = NextPlace{Position{later + 1, *firstChange[later]}, std::nullopt};
        break;
      }
    }
    PaintRow(row + 1, wanted[row], original[row], next);
  }
}

// Finds the cheapest way through the row's columns from left to right, then
// takes it. Cursor moves and colour changes between the steps count as they
// cost. Where a write in the bottom-right cell would scroll the screen, that
// cell is left to an insert afterwards.
void ScreenPainter::PaintRow(int row, const Row& wantedRow, const Row& original,
                             const NextPlace& next) {
  const Row& shown = cells_[row - 1];
  const bool lastCellByInsert =
      row == kScreenRows && Dialect().autowrapStays() && !Dialect().lateWrap();
  Row wanted = wantedRow;
  if (lastCellByInsert) {
    wanted[kScreenColumns - 1] = shown[kScreenColumns - 1];
  }
  const CellRuns runs = FindCellRuns(shown, wanted);
  const Stretch stretch = FindChangedStretch(shown, wanted);
  const RowContext context{row, shown, wanted, original, runs, *capabilities_, Dialect()};

  if (!SameRow(shown, wanted)) {
    Layers& layers = scratch_->layers;
    for (int column = stretch.start; column <= kScreenColumns; ++column) {
      layers[column].clear();
    }
    layers[stretch.start].push_back(Node{0, terminal_.cursor, terminal_.attribute, {}});
    for (int column = stretch.start; column < kScreenColumns; ++column) {
      if (column > stretch.lastChange) {
        PassOverTheRest(layers, column);
        continue;
      }
      Prune(layers[column], context.dialect);
      for (int index = 0; index < static_cast<int>(layers[column].size()); ++index) {
        OfferSteps(layers, context, column, index);
      }
    }
    FindCheapestPath(layers, stretch.start, next, context.dialect, scratch_->steps);
    Replay(row, wanted, scratch_->steps);
  }
  if (lastCellByInsert && !(cells_[row - 1].back() == wantedRow.back())) {
    WriteBottomRight(wantedRow[kScreenColumns - 2], wantedRow[kScreenColumns - 1]);
  }
}

// The last cell written in the one before it, then the one before it
// inserted in front, which pushes it into place without a wrap. A terminal
// that cannot insert keeps what it shows there.
void ScreenPainter::WriteBottomRight(Cell beforeLast, Cell last) {
  constexpr int kBefore = kScreenColumns - 1;
  Row& row = cells_[kScreenRows - 1];
  if (!Dialect().inserts()) {
    row[kScreenColumns - 1] = last;
    return;
  }
  Write(kScreenRows, kBefore, last, WrittenIn(last));
  MoveTo(Position{kScreenRows, kBefore});
  SetAttribute(WrittenIn(beforeLast));
  Send(Dialect().InsertGlyph(Glyph(beforeLast.code)));
  row[kBefore - 1] = beforeLast;
  row[kScreenColumns - 1] = last;
  terminal_.cursor = Position{kScreenRows, kScreenColumns};
}

void ScreenPainter::Replay(int row, const Row& wanted, const std::vector<PaintStep>& steps) {
  for (const PaintStep& step : steps) {
    const int column = step.column + 1;
    switch (step.kind) {
      case PaintStep::kSkip:
        break;
      case PaintStep::kWrite:
        Write(row, column, wanted[column - 1], step.attribute);
        break;
      case PaintStep::kRepeat:
        WriteRepeated(row, column, wanted[column - 1], step.count, step.attribute);
        break;
      case PaintStep::kEraseCharacters:
      case PaintStep::kEraseLine:
        Erase(row, column, step.count, wanted[column - 1].attribute, step.attribute,
              step.kind == PaintStep::kEraseLine);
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
  if (terminal_.cursor != to) {
    PlainIfMoveNeedsIt();
    std::string move = Dialect().Move(terminal_.cursor, to);
    if (std::optional<std::string> resend = Resend(to); resend && resend->size() < move.size()) {
      move = *resend;
    }
    Send(move);
    terminal_.cursor = to;
  }
  Send(Dialect().ShowCursor(wanted.cursorShape, terminal_.cursorVisible == true,
                            terminal_.cursorShape == wanted.cursorShape));
  terminal_.cursorShape = wanted.cursorShape;
  terminal_.cursorVisible = true;
}

std::optional<std::string> ScreenPainter::Resend(Position to) const {
  if (!terminal_.cursor || !terminal_.attribute || terminal_.cursor->row != to.row ||
      terminal_.cursor->column >= to.column) {
    return std::nullopt;
  }
  std::string text;
  for (int column = terminal_.cursor->column; column < to.column; ++column) {
    const Cell cell = cells_[to.row - 1][column - 1];
    const bool looksTheSame =
        IsBlank(cell) && Dialect().BlankLook(*terminal_.attribute) == cell.attribute;
    if (cell.attribute != *terminal_.attribute && !looksTheSame) {
      return std::nullopt;
    }
    text += Glyph(cell.code);
  }
  return text;
}

void ScreenPainter::SetBlankAttribute(std::uint8_t attribute) {
  const TerminalDialect& dialect = Dialect();
  if (terminal_.attribute &&
      dialect.BlankLook(*terminal_.attribute) == dialect.BlankLook(attribute)) {
    return;
  }
  SetAttribute(attribute);
}

std::uint8_t ScreenPainter::WrittenIn(Cell cell) const {
  return IsBlank(cell) && terminal_.attribute &&
                 Dialect().BlankLook(*terminal_.attribute) == cell.attribute
             ? *terminal_.attribute
             : cell.attribute;
}

void ScreenPainter::SetAttribute(std::uint8_t attribute) {
  if (terminal_.attribute == attribute) {
    return;  // most writes: nothing to make
  }
  Send(Dialect().AttributeChange(terminal_.attribute, attribute));
  terminal_.attribute = attribute;
}

void ScreenPainter::PlainIfMoveNeedsIt() {
  if (Dialect().MoveNeedsPlain(terminal_.attribute)) {
    Send(Dialect().plainAttributes());
    terminal_.attribute.reset();
  }
}

void ScreenPainter::MoveTo(Position to) {
  if (terminal_.cursor == to) {
    return;
  }
  PlainIfMoveNeedsIt();
  Send(Dialect().Move(terminal_.cursor, to));
  terminal_.cursor = to;
}

void ScreenPainter::Write(int row, int column, Cell cell, std::uint8_t attribute) {
  MoveTo(Position{row, column});
  SetAttribute(attribute);
  SendGlyph(cell.code);
  cells_[row - 1][column - 1] = cell;
  terminal_.cursor = AfterWrite(Dialect(), row, column);
}

void ScreenPainter::SendGlyph(std::uint8_t code) {
  const GlyphSet& glyphs = capabilities_->glyphs;
  const std::string_view text = glyphs.Text(code);
  if (glyphs.Shifted(code) && output_.ends_with(glyphs.shiftOut())) {
    output_.resize(output_.size() - glyphs.shiftOut().size());
    Send(text.substr(glyphs.shiftIn().size()));
    return;
  }
  Send(text);
}

void ScreenPainter::WriteRepeated(int row, int column, Cell cell, int count,
                                  std::uint8_t attribute) {
  Write(row, column, cell, attribute);
  Send(Dialect().Repeat(count - 1));
  for (int i = 1; i < count; ++i) {
    cells_[row - 1][column - 1 + i] = cell;
  }
  terminal_.cursor = AfterWrite(Dialect(), row, column + count - 1);
}

void ScreenPainter::Erase(int row, int column, int count, std::uint8_t look, std::uint8_t attribute,
                          bool toEndOfLine) {
  MoveTo(Position{row, column});
  SetAttribute(attribute);
  Send(toEndOfLine ? Dialect().eraseLine() : Dialect().EraseCharacters(count));
  for (int i = 0; i < count; ++i) {
    cells_[row - 1][column - 1 + i] = Cell{' ', look};
  }
}

}  // namespace quadrell
