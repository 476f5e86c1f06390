#include "tests/support/models/vt_model.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "console/cp437.h"

namespace quadrell::testing {
namespace {

// ANSI colour order back to the PC palette.
constexpr std::array<int, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      text += hex;
    } else {
      text += c;
    }
  }
  return text;
}

// Numbers separated by ';', empty ones as 0; nothing when malformed.
std::optional<std::vector<int>> Numbers(std::string_view text) {
  std::vector<int> numbers{0};
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
      if (numbers.back() > 9999) {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

int Or(int value, int fallback) {
  return value == 0 ? fallback : value;
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

}  // namespace

void VtModel::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    pending_ += c;
    const auto first = static_cast<unsigned char>(pending_[0]);
    if (first == 0x1B) {
      if (pending_.size() == 1) {
        continue;
      }
      if (pending_[1] != '[') {
        Reject(pending_);
        pending_.clear();
        continue;
      }
      const auto last = static_cast<unsigned char>(pending_.back());
      if (pending_.size() == 2 || (last >= 0x20 && last <= 0x3F)) {
        continue;
      }
      if (last >= 0x40 && last <= 0x7E) {
        Sequence(std::string_view(pending_).substr(2, pending_.size() - 3),
                 static_cast<char>(last));
      } else {
        Reject(pending_);
      }
      pending_.clear();
    } else if (first < 0x80) {
      pending_.clear();
      if (first < 0x20 || first == 0x7F) {
        Control(first);
      } else {
        Print(first);
      }
    } else {
      const std::size_t length = Utf8Length(first);
      const auto last = static_cast<unsigned char>(pending_.back());
      if (length == 0 || (pending_.size() > 1 && (last & 0xC0) != 0x80)) {
        Reject(pending_);
        pending_.clear();
        continue;
      }
      if (pending_.size() < length) {
        continue;
      }
      char32_t codePoint = first & (0x7F >> length);
      for (std::size_t i = 1; i < length; ++i) {
        codePoint = (codePoint << 6) | (pending_[i] & 0x3F);
      }
      constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
      if (codePoint < kSmallest[length] || (codePoint >= 0x80 && codePoint < 0xA0)) {
        Reject(pending_);  // overlong, or a C1 control in disguise
      } else {
        Print(codePoint);
      }
      pending_.clear();
    }
  }
}

void VtModel::Print(char32_t codePoint) {
  const std::optional<std::uint8_t> code = UnicodeToCp437(codePoint);
  if (!code) {
    Reject("U+" + std::to_string(static_cast<unsigned long>(codePoint)));
    return;
  }
  RequireColours();
  cells[row - 1][column - 1] = Cell{*code, attribute};
  column = std::min(column + 1, kScreenColumns);  // autowrap off
}

void VtModel::Control(unsigned char byte) {
  switch (byte) {
    case '\r':
      column = 1;
      break;
    case '\b':
      column = std::max(column - 1, 1);
      break;
    case '\n':
      if (row == regionBottom) {
        ScrollRegionUp(1);
      } else if (row < kScreenRows) {
        ++row;
      }
      break;
    default:
      Reject(std::string(1, static_cast<char>(byte)));
  }
}

void VtModel::Sequence(std::string_view parameters, char final) {
  const std::string whole = "\x1b[" + std::string(parameters) + final;
  if (parameters == "?25" && (final == 'h' || final == 'l')) {
    cursorVisible = final == 'h';
    return;
  }
  if (parameters == "?2026" && (final == 'h' || final == 'l')) {
    if (synchronized == (final == 'h')) {
      Reject(whole);  // nested or unmatched
    }
    synchronized = final == 'h';
    return;
  }
  if (final == 'q') {
    if (parameters != "2 " && parameters != "4 ") {
      Reject(whole);
      return;
    }
    cursorStyle = parameters[0] - '0';
    return;
  }
  const std::optional<std::vector<int>> numbers = Numbers(parameters);
  if (!numbers) {
    Reject(whole);
    return;
  }
  const std::vector<int>& n = *numbers;
  const int count = Or(n[0], 1);
  switch (final) {
    case 'H':
      if (n.size() > 2) {
        break;
      }
      row = std::clamp(Or(n[0], 1), 1, kScreenRows);
      column = std::clamp(n.size() > 1 ? Or(n[1], 1) : 1, 1, kScreenColumns);
      return;
    case 'G':
      column = std::clamp(count, 1, kScreenColumns);
      return;
    case 'A':
      row = std::max(row - count, 1);
      return;
    case 'B':
      row = std::min(row + count, kScreenRows);
      return;
    case 'C':
      column = std::min(column + count, kScreenColumns);
      return;
    case 'D':
      column = std::max(column - count, 1);
      return;
    case 'J':
      if (n.size() == 1 && n[0] == 2) {
        RequireColours();
        for (auto& line : cells) {
          line.fill(Cell{' ', attribute});
        }
        return;
      }
      break;
    case 'K':
      if (n.size() == 1 && n[0] == 0) {
        RequireColours();
        for (int c = column; c <= kScreenColumns; ++c) {
          cells[row - 1][c - 1] = Cell{' ', attribute};
        }
        return;
      }
      break;
    case 'X':
      RequireColours();
      for (int c = column; c < column + count && c <= kScreenColumns; ++c) {
        cells[row - 1][c - 1] = Cell{' ', attribute};
      }
      return;
    case 'S':
      ScrollRegionUp(count);
      return;
    case 'r': {
      const int top = Or(n[0], 1);
      const int bottom = n.size() > 1 ? Or(n[1], kScreenRows) : kScreenRows;
      if (n.size() > 2 || top >= bottom || bottom > kScreenRows) {
        break;
      }
      regionTop = top;
      regionBottom = bottom;
      row = 1;
      column = 1;
      return;
    }
    case 'm':
      for (const int p : n) {
        if (p == 0) {
          // The terminal's default colours are not ours to assume.
          attribute = 0x07;
          foregroundSet = false;
          backgroundSet = false;
        } else if (p == 5) {
          attribute |= 0x80;
        } else if (p == 25) {
          attribute &= 0x7F;
        } else if (p >= 30 && p <= 37) {
          attribute = static_cast<std::uint8_t>((attribute & 0xF0) | kAnsiToPc[p - 30]);
          foregroundSet = true;
        } else if (p >= 90 && p <= 97) {
          attribute = static_cast<std::uint8_t>((attribute & 0xF0) | (8 + kAnsiToPc[p - 90]));
          foregroundSet = true;
        } else if (p >= 40 && p <= 47) {
          attribute = static_cast<std::uint8_t>((attribute & 0x8F) | (kAnsiToPc[p - 40] << 4));
          backgroundSet = true;
        } else {
          Reject(whole);
          return;
        }
      }
      return;
    default:
      break;
  }
  Reject(whole);
}

void VtModel::ScrollRegionUp(int count) {
  RequireColours();
  for (int i = 0; i < count; ++i) {
    for (int r = regionTop; r < regionBottom; ++r) {
      cells[r - 1] = cells[r];
    }
    cells[regionBottom - 1].fill(Cell{' ', attribute});
  }
}

void VtModel::RequireColours() {
  if (!foregroundSet || !backgroundSet) {
    Reject("cells drawn in the terminal's default colours");
  }
}

void VtModel::Reject(std::string_view what) {
  errors.push_back(Escaped(what));
}

}  // namespace quadrell::testing
