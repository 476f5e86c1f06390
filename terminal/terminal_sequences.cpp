/*
 * Builds the escape sequences that move the cursor, set text attributes, and erase, scroll or
 * repeat, and computes the byte lengths of moves, attribute changes and repeats so that a caller
 * can compare costs first. An attribute byte holds the foreground in bits 0 to 3, the background
 * in bits 4 to 6 and blink in bit 7. Attribute changes read parameter tables built on first use,
 * and cursor moves are all decided in Choose. Each length function must stay in step with the
 * function that makes the bytes, or the costs no longer match what is sent.
 */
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

// The standard text palette as RGB.
constexpr std::array<std::uint32_t, 16> kStandardPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The selector is 38 for a foreground or 48 for a background. Colour 6, 0xAA5500, with selector 38
// gives 38;2;170;85;0. The colour indexes the palette unchecked, so it must be 0 to 15.
std::string RgbParameter(int selector, int colour) {
  const std::uint32_t rgb = kStandardPalette[colour];
  return std::to_string(selector) + ";2;" + std::to_string(rgb >> 16) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

// The SGR parameter of every foreground and background, in both depths, made
// once: they are asked for every cell the painter weighs.
struct ColourParameters {
  std::array<std::string, 16> foreground;
  // Eight are enough, because the top bit of the attribute is blink and not a bright background.
  std::array<std::string, 8> background;
};

// The tables are function-local statics, built on the first call and never changed, so the
// references handed out stay valid. Every depth but true colour reads table 0.
const ColourParameters& ParametersOf(ColourDepth depth) {
  static const std::array<ColourParameters, 2> kTables = [] {
    std::array<ColourParameters, 2> tables;
    for (int colour = 0; colour < 16; ++colour) {
      // Bright colours use the 90 range: colour 12 has low bits 4, which map to ANSI 1, giving 91.
      tables[0].foreground[colour] =
          std::to_string((colour >= 8 ? 90 : 30) + kPcToAnsi[colour & 7]);
      tables[1].foreground[colour] = RgbParameter(38, colour);
    }
    for (int colour = 0; colour < 8; ++colour) {
      tables[0].background[colour] = std::to_string(40 + kPcToAnsi[colour]);
      tables[1].background[colour] = RgbParameter(48, colour);
    }
    return tables;
  }();
  return kTables[depth == ColourDepth::kTrueColour ? 1 : 0];
}

const std::string& ForegroundParameter(std::uint8_t attribute, ColourDepth depth) {
  return ParametersOf(depth).foreground[attribute & 0x0F];
}

const std::string& BackgroundParameter(std::uint8_t attribute, ColourDepth depth) {
  return ParametersOf(depth).background[(attribute >> 4) & 7];
}

bool Blinks(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

// Empty parts are skipped with their separator. A terminal reads an empty SGR parameter as 0, so a
// stray one in the middle would reset the renditions set before it.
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

// The depths whose every change is a reset and the whole attribute: bold
// and the renditions cannot be undone one by one on every terminal.
bool ChangesWhole(ColourDepth depth) {
  return depth == ColourDepth::kAnsi8 || depth == ColourDepth::kAnsi8WithoutBold ||
         depth == ColourDepth::kMonochrome;
}

// Renditions without colour by the PC background: see ColourDepth.
constexpr std::array<const char*, 8> kMonochromeBackground = {"", "4", "7", "7", "4", "4", "7", ""};

// The leading 0 clears whatever was set before, so the result does not depend on the current
// attribute. For 0x1E, 8 colours give 0;33;44;1, the depth without bold gives 0;33;44, and
// monochrome gives 0;4;1. Without bold, a bright colour therefore looks the same as its dark one.
std::string WholeAttribute(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 7;
  const bool bright = foreground >= 8;
  const std::string blink = Blinks(attribute) ? "5" : "";
  switch (depth) {
    case ColourDepth::kMonochrome:
      return Join({"0", kMonochromeBackground[background], bright ? "1" : "", blink});
    case ColourDepth::kAnsi8WithoutBold:
      return Join({"0", std::to_string(30 + kPcToAnsi[foreground & 7]),
                   std::to_string(40 + kPcToAnsi[background]), blink});
    default:
      return Join({"0", std::to_string(30 + kPcToAnsi[foreground & 7]),
                   std::to_string(40 + kPcToAnsi[background]), bright ? "1" : "", blink});
  }
}

// The SGR of every attribute at a depth that changes the whole, made once.
const std::string& WholeChange(std::uint8_t attribute, ColourDepth depth) {
  // The outer index follows the order of the depths array below, and the selection after the table
  // must use the same order.
  static const std::array<std::array<std::string, 256>, 3> kTables = [] {
    std::array<std::array<std::string, 256>, 3> tables;
    const ColourDepth depths[] = {ColourDepth::kAnsi8, ColourDepth::kAnsi8WithoutBold,
                                  ColourDepth::kMonochrome};
    for (std::size_t d = 0; d < 3; ++d) {
      // The counter is an int because a std::uint8_t would wrap at 255 and the loop would not end.
      for (int a = 0; a < 256; ++a) {
        tables[d][static_cast<std::size_t>(a)] =
            Csi(WholeAttribute(static_cast<std::uint8_t>(a), depths[d]), 'm');
      }
    }
    return tables;
  }();
  const std::size_t table = depth == ColourDepth::kAnsi8              ? 0
                            : depth == ColourDepth::kAnsi8WithoutBold ? 1
                                                                      : 2;
  return kTables[table][attribute];
}

// A count parameter, left out when it is the default 1.
std::string Count(int count) {
  return count == 1 ? std::string() : std::to_string(count);
}

// Returns one of its arguments by reference, so both must outlive the result. On a tie the first
// wins.
const std::string& Shorter(const std::string& a, const std::string& b) {
  return b.size() < a.size() ? b : a;
}

// Right for 0 to 999; a larger number would be counted as three digits.
int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// The length of CSI <count> <final>, the count left out when it is 1.
int CountedLength(int count) {
  return 3 + (count == 1 ? 0 : Digits(count));
}

// Mirrors CursorPosition, which leaves out a column of 1 and then also a row of 1: row 1, column 1
// takes 3 bytes, row 12, column 1 takes 5, and row 12, column 40 takes 8.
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

// When absolute is set, the two parts are ignored and CUP is sent. Not absolute with both parts
// kNone means that nothing is sent. The length is in bytes.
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

// The differences must be positive, which holds because Choose offers each movement only in its
// own direction.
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

// Starts from the cost of CUP and tries each vertical part with each horizontal part. From column
// 10 to column 12 in row 5, CUP costs 7 bytes, the column sequence 5 and the forward sequence 4,
// so forward wins.
Move Choose(std::optional<Position> from, Position to) {
  Move best{true, Vertical::kNone, Horizontal::kNone, CursorPositionLength(to)};
  // With an unknown start only an absolute position is certain to arrive.
  if (!from) {
    return best;
  }
  if (*from == to) {
    return Move{false, Vertical::kNone, Horizontal::kNone, 0};
  }
  // Unused slots repeat a candidate or stay kNone, which adds no new choice.
  std::array<Vertical, 2> verticals{Vertical::kNone, Vertical::kNone};
  if (to.row > from->row) {
    // LF moves down without scrolling as long as it starts above row 25.
    verticals = {Vertical::kDown, Vertical::kLineFeeds};
  } else if (to.row < from->row) {
    verticals = {Vertical::kUp, Vertical::kUp};
  }
  std::array<Horizontal, 3> horizontals{Horizontal::kNone, Horizontal::kNone, Horizontal::kNone};
  // A carriage return is one byte, so no other way to column 1 needs weighing.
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
      // Strictly shorter, so on a tie the earlier candidate stays and CUP beats any relative move
      // of equal length. Four rows down cost 4 bytes either way and use CUD, while three rows use
      // line feeds.
      if (length < best.length) {
        best = Move{false, vertical, horizontal, length};
      }
    }
  }
  return best;
}

}  // namespace

std::string AttributeChange(std::optional<std::uint8_t> current, std::uint8_t attribute,
                            ColourDepth depth) {
  // An empty current compares unequal to every attribute, so an unknown state goes on and gets a
  // full sequence.
  if (current == attribute) {
    return {};
  }
  if (ChangesWhole(depth)) {
    return WholeChange(attribute, depth);
  }
  const std::string full =
      Join({"0", ForegroundParameter(attribute, depth), BackgroundParameter(attribute, depth),
            Blinks(attribute) ? "5" : ""});
  if (!current) {
    return Csi(full, 'm');
  }
  const std::uint8_t was = *current;
  // Only the parts that differ, with 25 to end blinking. The full form can still be shorter: from
  // 0x9F to 0x07 in 16 colours this is 37;40;25, and the full form 0;37;40 saves a byte.
  const std::string changed = Join({
      (was & 0x0F) != (attribute & 0x0F) ? ForegroundParameter(attribute, depth) : "",
      (was & 0x70) != (attribute & 0x70) ? BackgroundParameter(attribute, depth) : "",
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
  // Here from has a value, because Choose returns an absolute move without one.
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
  // Sent after the vertical part and counted from the starting column, so the vertical part must
  // leave the column alone.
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

// Uses the same choice as CursorMove, so it gives the size of what that would send, for rows and
// columns up to 999.
int CursorMoveLength(std::optional<Position> from, Position to) {
  return Choose(from, to).length;
}

// Counted without building the sequence: it is asked for every cell the
// painter weighs, and a table of all pairs would cost the first frame.
int AttributeChangeLength(std::optional<std::uint8_t> current, std::uint8_t attribute,
                          ColourDepth depth) {
  if (current == attribute) {
    return 0;
  }
  if (ChangesWhole(depth)) {
    return static_cast<int>(WholeChange(attribute, depth).size());
  }
  const auto foreground = static_cast<int>(ForegroundParameter(attribute, depth).size());
  const auto background = static_cast<int>(BackgroundParameter(attribute, depth).size());
  constexpr int kFrame = 3;  // ESC [ and the final m
  // The 0, then a separator before each colour, then ;5 when the attribute blinks.
  const int full = 1 + 1 + foreground + 1 + background + (Blinks(attribute) ? 2 : 0);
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
    add(foreground);
  }
  if ((was & 0x70) != (attribute & 0x70)) {
    add(background);
  }
  // Starting to blink is 5, one character; ending it is 25, two.
  if (Blinks(was) != Blinks(attribute)) {
    add(Blinks(attribute) ? 1 : 2);
  }
  // One separator between neighbouring parts, as Join places them.
  changed += parts > 1 ? parts - 1 : 0;
  // The smaller of the two, matching what Shorter picks in AttributeChange.
  return kFrame + (full < changed ? full : changed);
}

std::string EraseCharacters(int count) {
  return Csi(Count(count), 'X');
}

std::string ScrollUp(int count) {
  return Csi(Count(count), 'S');
}

// REP repeats the character printed just before it, so nothing may be sent between that character
// and this sequence.
std::string Repeat(int count) {
  return Csi(Count(count), 'b');
}

int RepeatLength(int count) {
  return CountedLength(count);
}

// Writes into the caller's buffer without allocating and adds no terminating NUL. Row and column
// must be 0 to 99, since number writes at most two digits; the longest result is then 8 bytes.
// Unlike CursorPosition it keeps parameters of 1, so row 1, column 1 takes 6 bytes.
std::size_t FormatCursorPosition(int row, int column, char* out) noexcept {
  std::size_t size = 0;
  const auto number = [&](int value) {
    if (value >= 10) {
      out[size++] = static_cast<char>('0' + value / 10);
    }
    out[size++] = static_cast<char>('0' + value % 10);
  };
  out[size++] = '\x1b';
  out[size++] = '[';
  number(row);
  out[size++] = ';';
  number(column);
  out[size++] = 'H';
  return size;
}

// Each text is placed at column 1 of its own row, counting from 1, so an empty text still takes up
// a row.
std::string NoticeBytes(const std::vector<std::string>& rows) {
  std::string bytes(kHideCursor);
  bytes += kPlainClear;
  int row = 1;
  for (const std::string& text : rows) {
    bytes += CursorPosition(Position{row++, 1});
    bytes += text;
  }
  return bytes;
}

}  // namespace quadrell
