/*
 * Plays the bytes a program writes to its terminal onto a grid of character cells, and records as
 * an error whatever this model does not accept. Feed takes one byte at a time and gathers escape
 * sequences and UTF-8 characters in `pending_` until they are complete, then hands them on as a
 * printed character, a control or a sequence. Those steps share the cursor, the current attribute,
 * the scrolling region and the modes, so the order of the bytes matters. An error never stops the
 * run: it is added to a list and the next byte is taken as usual. Rows and columns count from 1,
 * while the grid is indexed from 0.
 */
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

// The standard text palette as RGB, in PC order.
constexpr std::array<int, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The VT100 line-drawing letters and the code page 437 glyphs they show.
std::optional<std::uint8_t> LineDrawingGlyph(char letter) {
  constexpr std::pair<char, std::uint8_t> kGlyphs[] = {
      {'q', 0xC4}, {'x', 0xB3}, {'l', 0xDA}, {'k', 0xBF}, {'m', 0xC0}, {'j', 0xD9}, {'t', 0xC3},
      {'u', 0xB4}, {'w', 0xC2}, {'v', 0xC1}, {'n', 0xC5}, {'0', 0xDB}, {'a', 0xB1}, {'h', 0xB0},
      {'f', 0xF8}, {'g', 0xF1}, {'y', 0xF3}, {'z', 0xF2}, {'~', 0xFA}, {',', 0x1B}, {'+', 0x1A},
      {'-', 0x18}, {'.', 0x19}, {'{', 0xE3}, {'}', 0x9C}, {'`', 0x04},
  };
  // A letter without an entry gives nullopt, and Print then shows it as the ordinary character.
  for (const auto& [shown, code] : kGlyphs) {
    if (shown == letter) {
      return code;
    }
  }
  return std::nullopt;
}

// Makes control and non-ASCII bytes visible in an error text: the ESC byte becomes the four
// characters \x1b.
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
  // Starting with one 0 means the result is never empty, so callers may read the first number
  // unchecked. An empty text gives {0}, and "12;;7" gives {12, 0, 7}.
  std::vector<int> numbers{0};
  for (const char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = numbers.back() * 10 + (c - '0');
      // Checked after every digit, so the value cannot grow far enough to overflow an int.
      if (numbers.back() > 9999) {
        return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

// In these sequences a number that is left out and a 0 both stand for the default.
int Or(int value, int fallback) {
  return value == 0 ? fallback : value;
}

// Returns 0 for a byte that cannot begin a multi-byte character: a continuation byte, C0 and C1
// (which could only start overlong forms), and anything above F4.
std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return 4;
  }
  return 0;
}

}  // namespace

// What is left in `pending_` carries over to the next call, so a sequence may be split at any byte
// between two reads. The branch is chosen by the first pending byte, not by the one just added.
void VtModel::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    pending_ += c;
    const auto first = static_cast<unsigned char>(pending_[0]);
    if (first == 0x1B) {
      FeedEscape();
    } else if (first < 0x80) {
      pending_.clear();
      if (first < 0x20 || first == 0x7F) {
        Control(first);
      } else {
        Print(first);
      }
    } else if (eightBit) {
      pending_.clear();
      if (first < 0xA0) {
        Reject(std::string(1, static_cast<char>(first)));  // a C1 control
      } else {
        Print(first);  // ISO-8859-1 is the first 256 code points
      }
    } else {
      FeedUtf8();
    }
  }
}

// `pending_` holds ESC and what followed it so far.
void VtModel::FeedEscape() {
  if (pending_.size() == 1) {
    return;
  }
  if (pending_[1] == '(' || pending_[1] == ')') {
    // Designating G0: 0 is the line-drawing set, B plain ASCII. G1 (the
    // Linux console's enacs) is always the line-drawing set here.
    if (pending_.size() == 3) {
      if (pending_[1] == ')' && pending_[2] == '0') {
      } else if (pending_[1] == '(' && (pending_[2] == '0' || pending_[2] == 'B')) {
        lineDrawing = pending_[2] == '0';
      } else {
        Reject(pending_);
      }
      pending_.clear();
    }
    return;
  }
  // On row 1 this test fails and the sequence falls through to the rejection below.
  if (pending_[1] == 'M' && row > 1) {
    wrapPending = false;
    --row;  // reverse index, never at the top here
    pending_.clear();
    return;
  }
  if (pending_[1] != '[') {
    Reject(pending_);
    pending_.clear();
    return;
  }
  const auto last = static_cast<unsigned char>(pending_.back());
  // The size test must be there because the '[' that opens the sequence lies in the range of final
  // bytes and would otherwise end it at once. Bytes 0x20 to 0x3F are parameters and intermediates,
  // so more is to come.
  if (pending_.size() == 2 || (last >= 0x20 && last <= 0x3F)) {
    return;
  }
  if (last >= 0x40 && last <= 0x7E) {
    // Cuts off ESC, '[' and the final byte: for ESC [ 2 ; 5 H the size is 6, which leaves the
    // three characters "2;5".
    Sequence(std::string_view(pending_).substr(2, pending_.size() - 3), static_cast<char>(last));
  } else {
    Reject(pending_);
  }
  pending_.clear();
}

// `pending_` holds the bytes of a UTF-8 character so far.
void VtModel::FeedUtf8() {
  const auto first = static_cast<unsigned char>(pending_[0]);
  const std::size_t length = Utf8Length(first);
  const auto last = static_cast<unsigned char>(pending_.back());
  // Tested as each byte arrives, so a wrong one ends the character at once and is dropped together
  // with what came before it.
  if (length == 0 || (pending_.size() > 1 && (last & 0xC0) != 0x80)) {
    Reject(pending_);
    pending_.clear();
    return;
  }
  if (pending_.size() < length) {
    return;
  }
  // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
  // 0x07 for four.
  char32_t codePoint = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    codePoint = (codePoint << 6) | (pending_[i] & 0x3F);
  }
  // Indexed by length, the smallest value that needs that many bytes. E0 80 AF decodes to 0x2F,
  // below 0x800, and is refused.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || (codePoint >= 0x80 && codePoint < 0xA0)) {
    Reject(pending_);  // overlong, or a C1 control in disguise
  } else {
    Print(codePoint);
  }
  pending_.clear();
}

// A character with no code page 437 glyph is recorded as an error and leaves both the cell and the
// cursor alone.
void VtModel::Print(char32_t codePoint) {
  const std::optional<std::uint8_t> code =
      lineDrawing && codePoint < 0x80 && LineDrawingGlyph(static_cast<char>(codePoint))
          ? LineDrawingGlyph(static_cast<char>(codePoint))
          : UnicodeToCp437(codePoint);
  if (!code) {
    Reject("U+" + std::to_string(static_cast<unsigned long>(codePoint)));
    return;
  }
  RequireColours();
  // The previous character filled the last column and left the cursor there. The wrap is carried
  // out now, before this character is placed, and may scroll the region.
  if (wrapPending) {
    wrapPending = false;
    column = 1;
    Control('\n');
  }
  if (insertMode) {
    InsertBlanks(1);
  }
  cells[row - 1][column - 1] = Cell{*code, attribute};
  lastPrinted_ = *code;
  // In the last column there are three outcomes: without autowrap the cursor stays and the next
  // character overwrites the cell, with a late wrap it stays until another character comes, and
  // otherwise it moves to the next line at once.
  if (column < kScreenColumns || !autowrap) {
    column = std::min(column + 1, kScreenColumns);
  } else if (lateWrap) {
    wrapPending = true;
  } else {
    column = 1;
    Control('\n');
  }
}

void VtModel::InsertBlanks(int count) {
  auto& line = cells[row - 1];
  // Goes from right to left so that each cell is read before it is overwritten. With the cursor in
  // column 78 and a count of 1, column 80 takes 79, then 79 takes 78. Cells whose source would lie
  // left of the cursor become blank, so a count beyond the end of the row is harmless.
  for (int c = kScreenColumns; c > column; --c) {
    line[c - 1] = c - count >= column ? line[c - 1 - count] : Cell{' ', attribute};
  }
  line[column - 1] = Cell{' ', attribute};
}

void VtModel::Control(unsigned char byte) {
  // Any control cancels a waiting wrap, so a carriage return and line feed after a full row move
  // down one line and not two.
  wrapPending = false;
  switch (byte) {
    case 0x07:  // BEL
      break;
    case '\r':
      column = 1;
      break;
    case '\b':
      column = std::max(column - 1, 1);
      break;
    case 0x0E:  // SO: G1, the line-drawing set on the Linux console and screen
      lineDrawing = true;
      break;
    case 0x0F:  // SI
      lineDrawing = false;
      break;
    case '\n':
      // Scrolling happens on the bottom row of the region alone. On the last screen row below a
      // region the cursor stays put. The column is kept in every case.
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

// The sequences of modes and of the cursor's look; false for any other.
bool VtModel::CursorSequence(std::string_view parameters, char final, const std::string& whole) {
  const bool set = final == 'h' || final == 'l';
  if (parameters == "?25" && set) {
    cursorVisible = final == 'h';
    return true;
  }
  if ((parameters == "?12" || parameters == "34") && set) {
    return true;  // the cursor's blinking
  }
  if (parameters == "?12;25" && final == 'h') {
    cursorVisible = true;
    return true;
  }
  if (parameters == "?7" && set) {
    autowrap = final == 'h';
    return true;
  }
  if (parameters == "4" && set) {
    insertMode = final == 'h';
    return true;
  }
  if (parameters == "?2026" && (final == 'h' || final == 'l')) {
    // Begin and end must alternate: a second begin, or an end with none open, is an error, yet the
    // state still follows the latest one.
    if (synchronized == (final == 'h')) {
      Reject(whole);  // nested or unmatched
    }
    synchronized = final == 'h';
    return true;
  }
  if (final == 'c' && (parameters == "?0" || parameters == "?1" || parameters == "?2" ||
                       parameters == "?4" || parameters == "?8")) {
    linuxCursor = parameters[1] - '0';
    return true;
  }
  if (final == 'q') {
    if (parameters != "2 " && parameters != "4 ") {
      Reject(whole);
      return true;
    }
    cursorStyle = parameters[0] - '0';
    return true;
  }
  return false;
}

// The cursor movements; false for any other sequence.
bool VtModel::Move(const std::vector<int>& n, char final) {
  // Relies on Numbers giving at least one element.
  const int count = Or(n[0], 1);
  switch (final) {
    case 'H':
      if (n.size() > 2) {
        return false;
      }
      // Positions off the screen are pulled to its edge: "30;5" goes to row 25, column 5. The
      // scrolling region limits none of these movements.
      row = std::clamp(Or(n[0], 1), 1, kScreenRows);
      column = std::clamp(n.size() > 1 ? Or(n[1], 1) : 1, 1, kScreenColumns);
      return true;
    case 'G':
      column = std::clamp(count, 1, kScreenColumns);
      return true;
    case 'd':
      row = std::clamp(count, 1, kScreenRows);
      return true;
    case 'A':
      row = std::max(row - count, 1);
      return true;
    case 'B':
      row = std::min(row + count, kScreenRows);
      return true;
    case 'C':
      column = std::min(column + count, kScreenColumns);
      return true;
    case 'D':
      column = std::max(column - count, 1);
      return true;
    default:
      return false;
  }
}

// DECSTBM; false when the region is not one a terminal would take.
bool VtModel::SetRegion(const std::vector<int>& n) {
  const int top = Or(n[0], 1);
  const int bottom = n.size() > 1 ? Or(n[1], kScreenRows) : kScreenRows;
  // "5;24" is taken, "25;25" is not, since a region needs at least two rows. No numbers at all
  // restore the whole screen.
  if (n.size() > 2 || top >= bottom || bottom > kScreenRows) {
    return false;
  }
  regionTop = top;
  regionBottom = bottom;
  // Setting a region also sends the cursor home, so a program has to position it again afterwards.
  row = 1;
  column = 1;
  return true;
}

void VtModel::Sequence(std::string_view parameters, char final) {
  const std::string whole = "\x1b[" + std::string(parameters) + final;
  if (final != 'm') {
    wrapPending = false;  // colours leave a wrap waiting
  }
  if (CursorSequence(parameters, final, whole)) {
    return;
  }
  const std::optional<std::vector<int>> numbers = Numbers(parameters);
  if (!numbers) {
    Reject(whole);
    return;
  }
  const std::vector<int>& n = *numbers;
  if (Move(n, final)) {
    return;
  }
  const int count = Or(n[0], 1);
  switch (final) {
    case 'J':
      // With 0, the cursor's row is cleared from its column and the rows below in full: at row 3,
      // column 10, that is columns 10 to 80 of row 3, then rows 4 to 25. The cursor does not move.
      if (n.size() == 1 && (n[0] == 2 || n[0] == 0)) {
        for (int r = n[0] == 2 ? 1 : row; r <= kScreenRows; ++r) {
          Erase(r, r == row && n[0] == 0 ? column : 1, kScreenColumns);
        }
        return;
      }
      break;
    case '@':
      InsertBlanks(count);
      return;
    case 'K':
      if (n.size() == 1 && n[0] == 0) {
        Erase(row, column, kScreenColumns);
        return;
      }
      break;
    case 'X':
      // The end is inclusive and held to the row: from column 78 a count of 5 clears columns 78 to
      // 80.
      Erase(row, column, std::min(column + count - 1, kScreenColumns));
      return;
    case 'b':
      if (!lastPrinted_) {
        break;
      }
      for (int i = 0; i < count; ++i) {
        // Going through Print makes the repeats wrap, scroll and insert just as typed characters
        // do.
        Print(Cp437ToUnicode(*lastPrinted_));
      }
      return;
    case 'S':
      if (!scrollUpCommand) {
        break;
      }
      ScrollRegionUp(count);
      return;
    case 'r':
      if (!SetRegion(n)) {
        break;
      }
      return;
    case 'm':
      SetColours(n, whole);
      return;
    default:
      break;
  }
  Reject(whole);
}

// The attribute holds the foreground in bits 0 to 3 (8 is bright), the background in bits 4 to 6
// and blinking in bit 7. Numbers apply from left to right: 0;1;33;44 gives 0x07, 0x0F, 0x0E and
// then 0x1E. Those before a rejected one stay in force.
void VtModel::SetColours(const std::vector<int>& n, const std::string& whole) {
  for (std::size_t i = 0; i < n.size(); ++i) {
    const int p = n[i];
    if (p == 38 || p == 48) {
      if (!Colour(n, i)) {
        Reject(whole);
        return;
      }
    } else if (p == 0) {
      // The terminal's default colours are not ours to assume.
      attribute = 0x07;
      // Until both colours are named again, drawing is reported by RequireColours.
      foregroundSet = false;
      backgroundSet = false;
      bold = false;
    } else if (p == 1) {
      // Remembered apart from the attribute because a later colour from 30 to 37 rewrites the low
      // four bits and has to put the bright bit back.
      bold = true;
      attribute |= 0x08;
    } else if (p == 5) {
      attribute |= 0x80;
    } else if (p == 10) {
      // the Linux console's primary font
    } else if (p == 25) {
      attribute &= 0x7F;
    } else if (p >= 30 && p <= 37) {
      attribute =
          static_cast<std::uint8_t>((attribute & 0xF0) | kAnsiToPc[p - 30] | (bold ? 8 : 0));
      foregroundSet = true;
    } else if (p >= 90 && p <= 97) {
      attribute = static_cast<std::uint8_t>((attribute & 0xF0) | (8 + kAnsiToPc[p - 90]));
      foregroundSet = true;
    } else if (p >= 40 && p <= 47) {
      // The mask 0x8F keeps the blink bit and the foreground.
      attribute = static_cast<std::uint8_t>((attribute & 0x8F) | (kAnsiToPc[p - 40] << 4));
      backgroundSet = true;
    } else {
      Reject(whole);
      return;
    }
  }
}

// Without background colour erase the new rows take the terminal's own
// colours, shown here as cells nothing would want.
void VtModel::ScrollRegionUp(int count) {
  if (backgroundColourErase) {
    RequireColours();
  }
  for (int i = 0; i < count; ++i) {
    // Copies each row from the one below it, top first, so no row is overwritten before it has
    // been read. Rows outside the region are untouched.
    for (int r = regionTop; r < regionBottom; ++r) {
      cells[r - 1] = cells[r];
    }
    cells[regionBottom - 1].fill(backgroundColourErase ? Cell{' ', attribute} : Cell{'?', 0x07});
  }
}

// SGR 38;2;r;g;b or 48;2;r;g;b at n[i], which must be a colour of the
// standard palette (a background one of the first eight); `i` is left on
// its last number.
bool VtModel::Colour(const std::vector<int>& n, std::size_t& i) {
  // Four more numbers must follow n[i]; the check comes first so that the reads below stay inside
  // the vector.
  if (i + 4 >= n.size() || n[i + 1] != 2) {
    return false;
  }
  const int rgb = (n[i + 2] << 16) | (n[i + 3] << 8) | n[i + 4];
  const auto found = std::find(kPalette.begin(), kPalette.end(), rgb);
  const int colour = static_cast<int>(found - kPalette.begin());
  // A bright background is refused because its fourth bit would land on the blink bit. For
  // example, 48;2;0;0;170 is 0x0000AA, entry 1, and sets the background bits to 0x10.
  if (found == kPalette.end() || (n[i] == 48 && colour >= 8)) {
    return false;
  }
  if (n[i] == 38) {
    attribute = static_cast<std::uint8_t>((attribute & 0xF0) | colour);
    foregroundSet = true;
  } else {
    attribute = static_cast<std::uint8_t>((attribute & 0x8F) | (colour << 4));
    backgroundSet = true;
  }
  i += 4;
  return true;
}

// Columns `first` to `last` are inclusive and must lie on the screen. Blanks take the current
// attribute, so the colours in force decide how the cleared area looks.
void VtModel::Erase(int line, int first, int last) {
  if (!backgroundColourErase) {
    Reject("an erase on a terminal without background colour erase");
    return;
  }
  RequireColours();
  for (int c = first; c <= last; ++c) {
    cells[line - 1][c - 1] = Cell{' ', attribute};
  }
}

// Records the error but lets the caller go on drawing with the attribute as it stands.
void VtModel::RequireColours() {
  if (!foregroundSet || !backgroundSet) {
    Reject("cells drawn in the terminal's default colours");
  }
}

void VtModel::Reject(std::string_view what) {
  errors.push_back(Escaped(what));
}

}  // namespace quadrell::testing
