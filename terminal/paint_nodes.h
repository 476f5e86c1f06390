// What the row painter weighs its ways with: the steps it can take, the
// nodes they lead to, and the room for them, which the renderer keeps from
// one frame to the next so that painting a row allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/cells.h"
#include "terminal/render_state.h"

namespace quadrell {

// One step of the row painter, as the node it led to remembers it: from
// which node of which column, and how it covered its cells.
struct PaintStep {
  enum Kind : std::uint8_t { kSkip, kWrite, kEraseCharacters, kEraseLine, kRepeat };
  int node = -1;
  int column = 0;
  Kind kind = kSkip;
  int count = 0;               // cells an erase or a repeat covers
  std::uint8_t attribute = 0;  // the colours it is taken in
};

// A way of having settled the first columns of a row: its cost so far, the
// terminal state it leaves, and the step that led to it.
struct Node {
  int cost = 0;
  std::optional<Position> cursor;
  std::optional<std::uint8_t> attribute;
  PaintStep back;
};

// The nodes that reach each column boundary, 0 to 80.
using Layers = std::array<std::vector<Node>, kScreenColumns + 1>;

// Where the cursor goes after a row, and where that is the cursor's place,
// the colours a key typed there will be written in.
struct NextPlace {
  std::optional<Position> place;
  std::optional<std::uint8_t> typing;
};

struct PaintScratch {
  PaintScratch() {
    // Room for the few ways that usually reach a column, so that the first
    // frame does not grow them one by one.
    for (std::vector<Node>& layer : layers) {
      layer.reserve(kUsualNodes);
    }
    steps.reserve(kScreenColumns);
  }
  static constexpr std::size_t kUsualNodes = 4;
  Layers layers;
  // The steps of a row's cheapest way, as they are taken.
  std::vector<PaintStep> steps;
};

}  // namespace quadrell
