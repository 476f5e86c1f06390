#include "terminal/screen_renderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "terminal/screen_painter.h"

namespace quadrell {
namespace {

// Updates longer than this go out as one synchronized update, so that the
// terminal never shows them half drawn.
constexpr std::size_t kSynchronizeAbove = 256;
// With this many cells to change, clearing the screen first may be cheaper.
constexpr int kClearMayPayFrom = 200;
// Colours tried for a clear or for the rows a scroll brings in: the most
// common among the wanted blanks.
constexpr std::size_t kFillColoursTried = 2;

// Code 0 and the space show the same blank, and a blank shows only what
// BlankLook keeps of its colours; the cursor stays on screen. Rows equal to
// the shown ones are in that form already, where those are known.
Frame Normalized(const Frame& frame, const Frame* shown, const TerminalDialect& dialect) {
  Frame normal = frame;
  for (int row = 0; row < kScreenRows; ++row) {
    if (shown != nullptr && SameRow(normal.cells[row], shown->cells[row])) {
      continue;
    }
    for (Cell& cell : normal.cells[row]) {
      if (cell.code == 0 || cell.code == ' ') {
        cell = Cell{' ', dialect.BlankLook(cell.attribute)};
      }
    }
  }
  normal.cursorRow = std::clamp(normal.cursorRow, 1, kScreenRows);
  normal.cursorColumn = std::clamp(normal.cursorColumn, 1, kScreenColumns);
  return normal;
}

bool OneBlank(const CellGrid& cells) {
  const Cell blank = cells[0][0];
  return blank.code == ' ' && std::all_of(cells.begin(), cells.end(), [&](const CellRow& row) {
           return std::all_of(row.begin(), row.end(), [&](Cell cell) { return cell == blank; });
         });
}

int ChangedCells(const CellGrid& shown, const CellGrid& wanted) {
  int count = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    if (SameRow(shown[row], wanted[row])) {
      continue;
    }
    for (int column = 0; column < kScreenColumns; ++column) {
      count += shown[row][column] == wanted[row][column] ? 0 : 1;
    }
  }
  return count;
}

// Attributes of the blank cells in rows first..last, most common first.
std::vector<std::uint8_t> BlankColours(const CellGrid& cells, int first, int last) {
  std::array<int, 256> counts{};
  for (int row = first; row <= last; ++row) {
    for (const Cell& cell : cells[row - 1]) {
      counts[cell.attribute] += cell.code == ' ' || cell.code == 0 ? 1 : 0;
    }
  }
  std::vector<std::uint8_t> colours;
  for (int attribute = 0; attribute < 256; ++attribute) {
    if (counts[attribute] > 0) {
      colours.push_back(static_cast<std::uint8_t>(attribute));
    }
  }
  std::stable_sort(colours.begin(), colours.end(),
                   [&](std::uint8_t a, std::uint8_t b) { return counts[a] > counts[b]; });
  return colours;
}

}  // namespace

// The ways of painting one frame, each started from what the terminal
// shows; the shortest is kept.
class ScreenRenderer::Ways {
 public:
  Ways(const ScreenRenderer& renderer, const Frame& wanted, const CellGrid& original)
      : renderer_(renderer),
        wanted_(wanted),
        original_(original),
        cursorTarget_(
            wanted.cursorShape == CursorShape::kHidden
                ? std::nullopt
                : std::optional<Position>(Position{wanted.cursorRow, wanted.cursorColumn})) {}

  ScreenPainter Start() const {
    ScreenPainter painter(renderer_.shown_.cells, renderer_.terminal_, renderer_.capabilities_,
                          *renderer_.scratch_);
    painter.HideCursorIfWanted(wanted_);
    return painter;
  }
  void Consider(ScreenPainter& painter) {
    painter.PaintCells(wanted_.cells, original_, cursorTarget_);
    painter.PlaceCursor(wanted_);
    if (!best_ || painter.output().size() < best_->output().size()) {
      best_ = std::move(painter);
    }
  }
  const ScreenPainter& best() const { return *best_; }

 private:
  const ScreenRenderer& renderer_;
  const Frame& wanted_;
  const CellGrid& original_;
  std::optional<Position> cursorTarget_;
  std::optional<ScreenPainter> best_;
};

// A region scroll first, in the colours the new rows want most.
void ScreenRenderer::ConsiderScrolls(Ways& ways, const Frame& wanted, const CellGrid& original,
                                     int scrolls) const {
  if (!valid_ || !capabilities_.dialect.scrollsRegion() || scrolls <= 0 ||
      scrolls >= kScrollRegionLastRow) {
    return;
  }
  const int firstNewRow = kScrollRegionLastRow - scrolls + 1;
  std::vector<std::uint8_t> colours = BlankColours(original, firstNewRow, kScrollRegionLastRow);
  if (colours.empty()) {
    colours.push_back(terminal_.attribute.value_or(wanted.cells[firstNewRow - 1][0].attribute));
  }
  colours.resize(std::min(colours.size(), kFillColoursTried));
  for (const std::uint8_t colour : colours) {
    ScreenPainter scrolled = ways.Start();
    scrolled.Scroll(scrolls, colour);
    ways.Consider(scrolled);
  }
}

// A clear first, where erases take the colours and enough cells change.
void ScreenRenderer::ConsiderClears(Ways& ways, const Frame& wanted,
                                    const CellGrid& original) const {
  if (!Clears() || (valid_ && ChangedCells(shown_.cells, wanted.cells) < kClearMayPayFrom)) {
    return;
  }
  std::vector<std::uint8_t> colours = BlankColours(original, 1, kScreenRows);
  if (colours.empty()) {
    colours.push_back(wanted.cells[0][0].attribute);
  }
  // A first frame clears in its commonest blank colour: the first frame
  // is what start-up waits for.
  colours.resize(std::min(colours.size(), valid_ ? kFillColoursTried : std::size_t{1}));
  for (const std::uint8_t colour : colours) {
    ScreenPainter cleared = ways.Start();
    cleared.Clear(colour);
    ways.Consider(cleared);
  }
}

std::string ScreenRenderer::Render(const Frame& wantedFrame, int scrolls) {
  const Frame wanted = Normalized(wantedFrame, valid_ ? &shown_ : nullptr, capabilities_.dialect);
  if (!valid_ && !Clears()) {
    // Nothing can be cleared in the right colours: every cell is written.
    for (CellRow& row : shown_.cells) {
      row.fill(kUnknownCell);
    }
  }
  Ways ways(*this, wanted, wantedFrame.cells);
  // A screen of one blank everywhere (the program's ending leaves one) is
  // a clear in its colours: nothing else can be cheaper, unless the
  // terminal shows it already.
  if (Clears() && OneBlank(wanted.cells) && !(valid_ && shown_.cells == wanted.cells)) {
    ScreenPainter cleared = ways.Start();
    cleared.Clear(wantedFrame.cells[0][0].attribute);
    ways.Consider(cleared);
    return Finish(ways, wanted);
  }
  if (valid_ || !Clears()) {
    ScreenPainter plain = ways.Start();
    ways.Consider(plain);
  }
  ConsiderScrolls(ways, wanted, wantedFrame.cells, scrolls);
  ConsiderClears(ways, wanted, wantedFrame.cells);
  return Finish(ways, wanted);
}

std::string ScreenRenderer::Finish(const Ways& ways, const Frame& wanted) {
  shown_ = wanted;
  terminal_ = ways.best().terminal();
  valid_ = true;
  const std::string& output = ways.best().output();
  const TerminalDialect& dialect = capabilities_.dialect;
  if (capabilities_.synchronizedOutput && output.size() > kSynchronizeAbove) {
    return dialect.beginUpdate() + output + dialect.endUpdate();
  }
  return output;
}

ScreenRenderer::ScreenRenderer(TerminalCapabilities capabilities)
    : capabilities_(std::move(capabilities)) {
  if (capabilities_.synchronizedOutput) {
    UseSynchronizedOutput();
  }
}

bool ScreenRenderer::Clears() const {
  return capabilities_.dialect.erasesInColour() && !capabilities_.dialect.clear().empty();
}

void ScreenRenderer::UseSynchronizedOutput() {
  if (capabilities_.dialect.beginUpdate().empty()) {
    capabilities_.dialect.UseSynchronizedOutputExtension();
  }
  capabilities_.synchronizedOutput = true;
}

void ScreenRenderer::Forget(Position from, int count) {
  CellRow& row = shown_.cells.at(static_cast<std::size_t>(from.row - 1));
  for (int column = from.column; column < from.column + count && column <= kScreenColumns;
       ++column) {
    row[static_cast<std::size_t>(column - 1)] = kUnknownCell;
  }
  terminal_.cursor.reset();
}

void ScreenRenderer::Invalidate() {
  valid_ = false;
  terminal_ = TerminalState{};
}

}  // namespace quadrell
