// What a screen is made of: 80x25 cells of a code page 437 character and a
// TextAttribute, and the shapes of the cursor.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quadrell {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kScrollRegionLastRow = 24;

// One screen cell: a code page 437 character code and its TextAttribute.
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// What a screen holds, indexed [row - 1][column - 1].
using CellRow = std::array<Cell, kScreenColumns>;
using CellGrid = std::array<CellRow, kScreenRows>;

// A cell is two bytes without padding, so a row compares as memory.
static_assert(sizeof(Cell) == 2 && std::has_unique_object_representations_v<Cell>);
inline bool SameRow(const CellRow& a, const CellRow& b) {
  return std::memcmp(a.data(), b.data(), sizeof(CellRow)) == 0;
}

enum class CursorShape : std::uint8_t { kHidden, kUnderline, kHalfBlock };

}  // namespace quadrell
