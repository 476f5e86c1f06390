// A key press as the program sees it, whatever keyboard it came from.
#pragma once

#include <cstdint>

namespace quadrell {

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

}  // namespace quadrell
