// Turns the screen the program wants into the bytes that make a terminal
// show it, keeping a copy of what the terminal shows so that only the
// difference is sent. Pure: it returns bytes and never writes them.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "terminal/paint_nodes.h"
#include "terminal/render_state.h"
#include "terminal/terminal_capabilities.h"

namespace quadrell {

class ScreenRenderer {
 public:
  // The renderer of a terminal that has `capabilities`; by default a UTF-8
  // xterm that knows synchronized output.
  explicit ScreenRenderer(TerminalCapabilities capabilities = {});

  // The bytes that turn the shown frame into `wanted`. `scrolls` is how many
  // times rows 1-24 scrolled up since the last call (the wanted cells already
  // include them), so they can be sent as a region scroll when cheaper.
  // Afterwards the shown frame is `wanted`.
  std::string Render(const Frame& wanted, int scrolls);
  // The terminal's contents are unknown (after a resize or a resume): the
  // next Render repaints every cell.
  void Invalidate();
  // Something else was written over `count` cells from `from` (on one row)
  // and left the cursor anywhere: the next Render writes them again.
  void Forget(Position from, int count);
  // The terminal answered that it knows synchronized output.
  void UseSynchronizedOutput();
  // Glyphs from now on in `glyphs`; the next Render repaints every cell.
  void UseGlyphs(const GlyphSet& glyphs) {
    capabilities_.glyphs = glyphs;
    Invalidate();
  }
  const TerminalCapabilities& capabilities() const { return capabilities_; }

 private:
  class Ways;
  // Whether a clear fills with the colours in force.
  bool Clears() const;
  // Takes the cheapest of `ways` as what the terminal shows now; its bytes.
  std::string Finish(const Ways& ways, const Frame& wanted);
  // `original`: the wanted cells before their blanks were reduced to what
  // they show, for the colours a clear or a scroll leaves in force.
  void ConsiderScrolls(Ways& ways, const Frame& wanted, const CellGrid& original,
                       int scrolls) const;
  void ConsiderClears(Ways& ways, const Frame& wanted, const CellGrid& original) const;

  TerminalCapabilities capabilities_;
  Frame shown_{};
  // The painters' room, kept between frames.
  std::unique_ptr<PaintScratch> scratch_ = std::make_unique<PaintScratch>();
  TerminalState terminal_{};
  bool valid_ = false;
};

}  // namespace quadrell
