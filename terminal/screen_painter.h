// One way of bringing the terminal from what it shows to the wanted cells:
// the bytes sent so far and what the terminal shows after them. The screen
// renderer tries a few ways (plain difference, region scroll first, clear
// first) and keeps the shortest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "terminal/paint_nodes.h"
#include "terminal/render_state.h"
#include "terminal/terminal_capabilities.h"

namespace quadrell {

class ScreenPainter {
 public:
  // `capabilities` and `scratch` must outlive the painter; painters that
  // share a scratch take turns.
  ScreenPainter(const CellGrid& shown, const TerminalState& terminal,
                const TerminalCapabilities& capabilities, PaintScratch& scratch)
      : cells_(shown), terminal_(terminal), capabilities_(&capabilities), scratch_(&scratch) {}

  // Hides the cursor before anything is drawn when it is to be hidden, so
  // that it is not seen moving over the screen.
  void HideCursorIfWanted(const Frame& wanted);
  // Every cell becomes a blank in `attribute` (only with background colour
  // erase).
  void Clear(std::uint8_t attribute);
  // Rows 1-24 move up `count` rows; the new rows are blanks in `attribute`,
  // or in the terminal's own colours without background colour erase.
  void Scroll(int count, std::uint8_t attribute);
  // Sends every cell that differs from `wanted`, row by row, each row in
  // its cheapest mix of writes, moves and erases. `cursorTarget` is where
  // the cursor goes afterwards, if it is shown.
  // `original` is `wanted` as the program gave it, before its blanks were
  // reduced to what they show.
  void PaintCells(const CellGrid& wanted, const CellGrid& original,
                  std::optional<Position> cursorTarget);
  // Cursor position, shape and visibility as `wanted` has them.
  void PlaceCursor(const Frame& wanted);

  const std::string& output() const { return output_; }
  const TerminalState& terminal() const { return terminal_; }

 private:
  using Row = std::array<Cell, kScreenColumns>;

  void PaintRow(int row, const Row& wanted, const Row& original, const NextPlace& next);
  // Takes the steps the row painter chose, left to right.
  void Replay(int row, const Row& wanted, const std::vector<PaintStep>& steps);
  void Send(std::string_view text) { output_ += text; }
  // A glyph right after one of the line-drawing set stays in that set: the
  // switch out and back in again is left out.
  void SendGlyph(std::uint8_t code);
  void SetAttribute(std::uint8_t attribute);
  // The colours for blanks in `attribute`: those in force are kept where
  // they look the same on a blank.
  void SetBlankAttribute(std::uint8_t attribute);
  // The colours to write `cell` in outside the row painter's weighing.
  std::uint8_t WrittenIn(Cell cell) const;
  void MoveTo(Position to);
  void Write(int row, int column, Cell cell, std::uint8_t attribute);
  // `look`: what the erased blanks show; `attribute`: the colours set.
  void Erase(int row, int column, int count, std::uint8_t look, std::uint8_t attribute,
             bool toEndOfLine);
  void WriteRepeated(int row, int column, Cell cell, int count, std::uint8_t attribute);
  void WriteBottomRight(Cell beforeLast, Cell last);
  // A terminal that cannot move with renditions on has them turned off.
  void PlainIfMoveNeedsIt();
  std::string_view Glyph(std::uint8_t code) const { return capabilities_->glyphs.Text(code); }
  const TerminalDialect& Dialect() const { return capabilities_->dialect; }
  // Moving right over cells already shown in the colours in force: sending
  // them again may be shorter than a cursor movement.
  std::optional<std::string> Resend(Position to) const;

  std::string output_;
  CellGrid cells_;
  TerminalState terminal_;
  const TerminalCapabilities* capabilities_;
  PaintScratch* scratch_;
};

// A cell whose contents on the terminal are not known: it never equals a
// wanted cell, since the wanted ones have no code 0.
inline constexpr Cell kUnknownCell{0, 0};

}  // namespace quadrell
