// The boundary between the screen model and a real console: cells, scrolling,
// the cursor, the bell and the keyboard. TextScreen and LineEntry speak only
// to this interface; MemoryConsole (tests) and TerminalConsole implement it.
#pragma once

#include <array>
#include <chrono>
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

// Keys that are not a character code. kOther stands for every extended key
// that line entry gives no function (PgUp, PgDn, Alt combinations, ...).
enum class ExtendedKey : std::uint8_t {
  kNone,
  kLeft,
  kRight,
  kUp,
  kDown,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kCtrlLeft,
  kCtrlRight,
  kCtrlHome,
  kCtrlEnd,
  kCtrlPageDown,
  kBreak,
  kOther,
};

// A key press: either a character code 0-255 or an extended key.
class Key {
 public:
  static constexpr Key Char(std::uint8_t code) { return Key(code, ExtendedKey::kNone); }
  static constexpr Key Extended(ExtendedKey key) { return Key(0, key); }

  constexpr bool IsChar() const { return extended_ == ExtendedKey::kNone; }
  constexpr bool Is(ExtendedKey key) const { return extended_ == key; }
  constexpr bool IsChar(std::uint8_t code) const { return IsChar() && code_ == code; }
  constexpr std::uint8_t code() const { return code_; }
  constexpr ExtendedKey extended() const { return extended_; }

  friend constexpr bool operator==(const Key&, const Key&) = default;

 private:
  constexpr Key(std::uint8_t code, ExtendedKey extended) : code_(code), extended_(extended) {}
  std::uint8_t code_;
  ExtendedKey extended_;
};

// Rows and columns are counted from 1. Output operations may be batched by
// the device; everything is shown at the latest when the program waits for a
// key (ReadKey, WaitBriefly) or calls Flush.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  virtual void PutCell(int row, int column, Cell cell) = 0;
  // Rows 2-24 move up to rows 1-23; row 24 becomes spaces in `attribute`.
  virtual void ScrollUp(std::uint8_t attribute) = 0;
  // Rows first..last, all 80 columns, become spaces in `attribute`.
  virtual void FillRows(int firstRow, int lastRow, std::uint8_t attribute) = 0;
  // Column is 1-80; the cursor is shown in `shape` (or hidden).
  virtual void SetCursor(int row, int column, CursorShape shape) = 0;
  virtual void Bell() = 0;

  virtual bool KeyWaiting() = 0;
  // Shows every pending change, then waits for one key.
  virtual Key ReadKey() = 0;
  virtual void DiscardKeys() = 0;

  virtual void Flush() = 0;
  // The short pause of the endings before typed-ahead keys are dropped.
  virtual void WaitBriefly(std::chrono::milliseconds duration) = 0;
  // True when both the keyboard and the screen are a real console; the
  // endings leave out their prompt and wait otherwise.
  virtual bool IsInteractive() const = 0;
};

}  // namespace quadrell
