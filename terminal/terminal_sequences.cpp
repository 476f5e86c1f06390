#include "terminal/terminal_sequences.h"

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace quadrell {
namespace {

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey) to
// ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

std::string ForegroundParameter(std::uint8_t attribute) {
  const int colour = attribute & 0x0F;
  return std::to_string((colour >= 8 ? 90 : 30) + kPcToAnsi[colour & 7]);
}

std::string BackgroundParameter(std::uint8_t attribute) {
  return std::to_string(40 + kPcToAnsi[(attribute >> 4) & 7]);
}

bool Blinks(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

std::string Join(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) {
      continue;
    }
    if (!joined.empty()) {
      joined += ';';
    }
    joined += part;
  }
  return joined;
}

std::string Csi(const std::string& parameters, char final) {
  return "\x1b[" + parameters + final;
}

// A count parameter, left out when it is the default 1.
std::string Count(int count) {
  return count == 1 ? std::string() : std::to_string(count);
}

const std::string& Shorter(const std::string& a, const std::string& b) {
  return b.size() < a.size() ? b : a;
}

int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// The length of CSI <count> <final>, the count left out when it is 1.
int CountedLength(int count) {
  return 3 + (count == 1 ? 0 : Digits(count));
}

int CursorPositionLength(Position to) {
  if (to.column == 1) {
    return 3 + (to.row == 1 ? 0 : Digits(to.row));
  }
  return 4 + Digits(to.row) + Digits(to.column);
}

// A cursor movement as the pair of its vertical and horizontal parts (the
// column stays the same while the row changes), or one CUP.
enum class Vertical : std::uint8_t { kNone, kDown, kLineFeeds, kUp };
enum class Horizontal : std::uint8_t { kNone, kReturn, kColumn, kForward, kBackspaces, kBack };

struct Move {
  bool absolute = true;
  Vertical vertical = Vertical::kNone;
  Horizontal horizontal = Horizontal::kNone;
  int length = 0;
};

int VerticalLength(Vertical vertical, int rows) {
  switch (vertical) {
    case Vertical::kNone:
      return 0;
    case Vertical::kLineFeeds:
      return rows;
    default:
      return CountedLength(rows);
  }
}

int HorizontalLength(Horizontal horizontal, int from, int to) {
  switch (horizontal) {
    case Horizontal::kNone:
      return 0;
    case Horizontal::kReturn:
      return 1;
    case Horizontal::kColumn:
      return 3 + Digits(to);
    case Horizontal::kForward:
      return CountedLength(to - from);
    case Horizontal::kBackspaces:
      return from - to;
    case Horizontal::kBack:
      return CountedLength(from - to);
  }
  return 0;
}

Move Choose(std::optional<Position> from, Position to) {
  Move best{true, Vertical::kNone, Horizontal::kNone, CursorPositionLength(to)};
  if (!from) {
    return best;
  }
  if (*from == to) {
    return Move{false, Vertical::kNone, Horizontal::kNone, 0};
  }
  std::array<Vertical, 2> verticals{Vertical::kNone, Vertical::kNone};
  if (to.row > from->row) {
    // LF moves down without scrolling as long as it starts above row 25.
    verticals = {Vertical::kDown, Vertical::kLineFeeds};
  } else if (to.row < from->row) {
    verticals = {Vertical::kUp, Vertical::kUp};
  }
  std::array<Horizontal, 3> horizontals{Horizontal::kNone, Horizontal::kNone, Horizontal::kNone};
  if (to.column == 1 && from->column != 1) {
    horizontals = {Horizontal::kReturn, Horizontal::kReturn, Horizontal::kReturn};
  } else if (to.column > from->column) {
    horizontals = {Horizontal::kColumn, Horizontal::kForward, Horizontal::kForward};
  } else if (to.column < from->column) {
    horizontals = {Horizontal::kColumn, Horizontal::kBackspaces, Horizontal::kBack};
  }
  const int rows = std::abs(to.row - from->row);
  for (const Vertical vertical : verticals) {
    for (const Horizontal horizontal : horizontals) {
      const int length =
          VerticalLength(vertical, rows) + HorizontalLength(horizontal, from->column, to.column);
      if (length < best.length) {
        best = Move{false, vertical, horizontal, length};
      }
    }
  }
  return best;
}

}  // namespace

std::string AttributeChange(std::optional<std::uint8_t> current, std::uint8_t attribute) {
  if (current == attribute) {
    return {};
  }
  const std::string full = Join({"0", ForegroundParameter(attribute),
                                 BackgroundParameter(attribute), Blinks(attribute) ? "5" : ""});
  if (!current) {
    return Csi(full, 'm');
  }
  const std::uint8_t was = *current;
  const std::string changed = Join({
      (was & 0x0F) != (attribute & 0x0F) ? ForegroundParameter(attribute) : "",
      (was & 0x70) != (attribute & 0x70) ? BackgroundParameter(attribute) : "",
      Blinks(was) != Blinks(attribute) ? (Blinks(attribute) ? "5" : "25") : "",
  });
  return Csi(Shorter(changed, full), 'm');
}

std::string CursorPosition(Position to) {
  if (to.column == 1) {
    return Csi(to.row == 1 ? "" : std::to_string(to.row), 'H');
  }
  return Csi(std::to_string(to.row) + ";" + std::to_string(to.column), 'H');
}

std::string CursorMove(std::optional<Position> from, Position to) {
  const Move move = Choose(from, to);
  if (move.absolute) {
    return CursorPosition(to);
  }
  std::string text;
  const int rows = std::abs(to.row - from->row);
  switch (move.vertical) {
    case Vertical::kNone:
      break;
    case Vertical::kDown:
      text += Csi(Count(rows), 'B');
      break;
    case Vertical::kLineFeeds:
      text.append(static_cast<std::size_t>(rows), '\n');
      break;
    case Vertical::kUp:
      text += Csi(Count(rows), 'A');
      break;
  }
  const int columns = std::abs(to.column - from->column);
  switch (move.horizontal) {
    case Horizontal::kNone:
      break;
    case Horizontal::kReturn:
      text += '\r';
      break;
    case Horizontal::kColumn:
      text += Csi(std::to_string(to.column), 'G');
      break;
    case Horizontal::kForward:
      text += Csi(Count(columns), 'C');
      break;
    case Horizontal::kBackspaces:
      text.append(static_cast<std::size_t>(columns), '\b');
      break;
    case Horizontal::kBack:
      text += Csi(Count(columns), 'D');
      break;
  }
  return text;
}

int CursorMoveLength(std::optional<Position> from, Position to) {
  return Choose(from, to).length;
}

// Counted without building the sequence: it is asked for every cell the
// painter weighs, and a table of all pairs would cost the first frame.
int AttributeChangeLength(std::optional<std::uint8_t> current, std::uint8_t attribute) {
  if (current == attribute) {
    return 0;
  }
  constexpr int kColourLength = 2;  // 30-37, 90-97 or 40-47
  constexpr int kFrame = 3;         // ESC [ and the final m
  const int full = 1 + 1 + kColourLength + 1 + kColourLength + (Blinks(attribute) ? 2 : 0);
  if (!current) {
    return kFrame + full;
  }
  const std::uint8_t was = *current;
  int changed = 0;
  int parts = 0;
  const auto add = [&](int length) {
    changed += length;
    ++parts;
  };
  if ((was & 0x0F) != (attribute & 0x0F)) {
    add(kColourLength);
  }
  if ((was & 0x70) != (attribute & 0x70)) {
    add(kColourLength);
  }
  if (Blinks(was) != Blinks(attribute)) {
    add(Blinks(attribute) ? 1 : 2);
  }
  changed += parts > 1 ? parts - 1 : 0;
  return kFrame + (full < changed ? full : changed);
}

std::string EraseCharacters(int count) {
  return Csi(Count(count), 'X');
}

std::string ScrollUp(int count) {
  return Csi(Count(count), 'S');
}

}  // namespace quadrell
