/*
 * Turns a terminfo entry into the strings sent to the terminal and weighs how long each would be,
 * so that the painter can compare ways before it sends one. The constructor expands and pads what
 * takes no parameters and works out the tables; the rest is expanded on demand. Queries for a
 * length and for the text come in pairs that must choose alike, such as MoveLength with Move and
 * ChangeLength with AttributeChange. Lengths are remembered as they are asked for, even in const
 * methods, mostly as length plus one so that zero means not weighed yet. A way the terminal lacks
 * has the length kNoWay and an empty text.
 */
#include "terminal/terminal_dialect.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "terminal/built_in_entry.h"
#include "terminal/terminal_sequences.h"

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

// Rendition bits, in the order of renditionOn_.
constexpr std::uint8_t kBold = 1;
constexpr std::uint8_t kBlink = 2;
constexpr std::uint8_t kReverse = 4;
constexpr std::uint8_t kUnderline = 8;

// ncv's bits for the same renditions.
constexpr int kNcvUnderline = 2;
constexpr int kNcvReverse = 4;
constexpr int kNcvBlink = 8;
constexpr int kNcvBold = 32;

// The renditions without colours, by the PC background.
constexpr std::array<std::uint8_t, 8> kMonochromeBackground = {
    0, kUnderline, kReverse, kReverse, kUnderline, kUnderline, kReverse, 0};

// The length of a way that does not exist. It has to exceed any real length, and kNoWay + 1 must
// still fit the int16_t tables below.
constexpr int kUnknownLength = kNoWay;

const std::string& StringOf(const TerminfoEntry& entry, std::string_view name) {
  // Static, because a reference is returned and has to stay valid when the entry lacks the name.
  // Otherwise the reference points into the entry and lives as long as that does.
  static const std::string kNone;
  const auto found = entry.strings.find(name);
  return found == entry.strings.end() ? kNone : found->second;
}

int NumberOf(const TerminfoEntry& entry, std::string_view name, int absent) {
  const auto found = entry.numbers.find(name);
  return found == entry.numbers.end() ? absent : found->second;
}

// A move that would print: a terminal whose cuf1 is a space would write
// over the cell it passes.
std::string MoveString(const TerminfoEntry& entry, std::string_view name) {
  const std::string& text = StringOf(entry, name);
  // Only the first byte is judged: ESC [ C is kept, a single space is dropped. Through the
  // unsigned cast, bytes from 0x80 up are dropped as well.
  if (text.empty() || (static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7f)) {
    return {};
  }
  return text;
}

int Length(std::string_view text) {
  return static_cast<int>(text.size());
}

bool UsesColour(ColourDepth depth) {
  return depth != ColourDepth::kMonochrome;
}

}  // namespace

TerminalDialect::TerminalDialect()
    : TerminalDialect(BuiltInXtermEntry(), ColourDepth::kAnsi16, false, PaddingRules{}) {}

// The order of the body matters. The move strings must be set before WeighFewestMoveBytes, the
// renditions before the depth is final, and both renditions and colours before WeighAttributes.
// padding_ is set in the initializer list because each Padded call reads it.
TerminalDialect::TerminalDialect(const TerminfoEntry& entry, ColourDepth depth, bool rgbExtension,
                                 const PaddingRules& padding)
    : padding_(padding), depth_(depth) {
  const auto has = [&entry](std::string_view flag) { return entry.flags.contains(flag); };
  moveWithRenditions_ = has("msgr");
  lateWrap_ = has("xenl");

  // Strings with parameters are kept as they are and expanded per use. The lengths of cup are
  // remembered for each cell in weighed_, so it needs no table by argument as the others have.
  cursorAddress_ = Parameterised(StringOf(entry, "cup"));
  columnAddress_ = LengthTable(StringOf(entry, "hpa"));
  rowAddress_ = LengthTable(StringOf(entry, "vpa"));
  right_ = LengthTable(StringOf(entry, "cuf"));
  left_ = LengthTable(StringOf(entry, "cub"));
  down_ = LengthTable(StringOf(entry, "cud"));
  up_ = LengthTable(StringOf(entry, "cuu"));
  // These take no parameters, so they are padded once here and sent as they stand. One that would
  // print becomes empty and then counts as a way the terminal does not have.
  home_ = Padded(MoveString(entry, "home"));
  carriageReturn_ = Padded(MoveString(entry, "cr"));
  right1_ = Padded(MoveString(entry, "cuf1"));
  left1_ = Padded(MoveString(entry, "cub1"));
  down1_ = Padded(MoveString(entry, "cud1"));
  up1_ = Padded(MoveString(entry, "cuu1"));
  WeighFewestMoveBytes();

  // Renditions can be used only where they can be turned off again, and in
  // colour only where the entry says they combine with colours.
  plain_ = Padded(StringOf(entry, "sgr0"));
  setRenditions_ = StringOf(entry, "sgr");
  // Without colours nothing can clash with them, so ncv is ignored there.
  const int noColourVideo = UsesColour(depth) ? NumberOf(entry, "ncv", 0) : 0;
  const struct {
    const char* name;
    std::uint8_t bit;
    int ncv;
  } renditions[] = {{"bold", kBold, kNcvBold},
                    {"blink", kBlink, kNcvBlink},
                    {"rev", kReverse, kNcvReverse},
                    {"smul", kUnderline, kNcvUnderline}};
  // The position in this list must match the bit: entry i has the bit 1 << i, which is how the
  // loops elsewhere find renditionOn_[i].
  for (std::size_t i = 0; i < 4; ++i) {
    renditionOn_[i] = Padded(StringOf(entry, renditions[i].name));
    // With ncv 34, which is 32 + 2, bold and underline stay unused in colour while blink and
    // reverse remain.
    if (!renditionOn_[i].empty() && (!plain_.empty() || !setRenditions_.empty()) &&
        (noColourVideo & renditions[i].ncv) == 0) {
      usableRenditions_ |= renditions[i].bit;
    }
  }
  // In eight colours brightness is shown by bold. Where bold cannot be used the depth gets a value
  // of its own, for which RenditionsOf asks no bold; the colour loop below and WeighAttributes
  // then read this final depth.
  if (depth_ == ColourDepth::kAnsi8 && (usableRenditions_ & kBold) == 0) {
    depth_ = ColourDepth::kAnsi8WithoutBold;
  }

  const std::string& setaf = StringOf(entry, "setaf");
  const std::string& setab = StringOf(entry, "setab");
  const std::string& setf = StringOf(entry, "setf");
  const std::string& setb = StringOf(entry, "setb");
  // setaf and setab number colours in ANSI order and need kPcToAnsi; setf and setb take the PC
  // number as it is.
  const bool ansi = !setaf.empty() && !setab.empty();
  const bool rgbEntry = has("RGB") && ansi;
  // In 16 colours, number 12 has dark 4, which maps to ANSI 1, and its bright bit makes that 9 for
  // setaf. In 8 colours the same number sends 1, as number 4 does.
  for (int colour = 0; colour < 16; ++colour) {
    const std::uint32_t rgb = kStandardPalette[colour];
    const int dark = colour & 7;
    std::string& text = foreground_[colour];
    switch (depth_) {
      case ColourDepth::kTrueColour:
        // The entry's own strings take the colour as one packed number. The extension spells out
        // the three parts: number 6, 0xAA5500, becomes 170;85;0.
        text = rgbEntry ? Expanded(setaf, {static_cast<int>(rgb)})
               : rgbExtension
                   ? "\x1b[38;2;" + std::to_string(rgb >> 16) + ";" +
                         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m"
                   : std::string();
        break;
      case ColourDepth::kAnsi16:
        text = ansi ? Expanded(setaf, {kPcToAnsi[dark] + (colour & 8)}) : Expanded(setf, {colour});
        break;
      case ColourDepth::kAnsi8:
      case ColourDepth::kAnsi8WithoutBold:
        text = ansi ? Expanded(setaf, {kPcToAnsi[dark]}) : Expanded(setf, {dark});
        break;
      case ColourDepth::kMonochrome:
        break;
    }
    // There are only eight backgrounds, since the attribute's top bit means blink.
    if (colour >= 8) {
      continue;
    }
    std::string& back = background_[colour];
    switch (depth_) {
      case ColourDepth::kTrueColour:
        back = rgbEntry ? Expanded(setab, {static_cast<int>(rgb)})
               : rgbExtension
                   ? "\x1b[48;2;" + std::to_string(rgb >> 16) + ";" +
                         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m"
                   : std::string();
        break;
      case ColourDepth::kMonochrome:
        break;
      // A background has no bright form, so 16 and 8 colours send the same strings for it.
      default:
        back = ansi ? Expanded(setab, {kPcToAnsi[colour]}) : Expanded(setb, {colour});
        break;
    }
  }

  // Reads the renditions, the depth and both colour tables, all of which are final from here on.
  WeighAttributes();
  backgroundColourErase_ = has("bce") && UsesColour(depth_);
  clear_ = Padded(StringOf(entry, "clear"));
  eraseLine_ = Padded(StringOf(entry, "el"));
  eraseCharacters_ = LengthTable(StringOf(entry, "ech"));
  // REP's glyph is the first parameter; what follows it is the repeat.
  repeat_ = LengthTable(StringOf(entry, "rep"));
  if (!repeat_.text.empty()) {
    // Tries the string out on the glyph x. A string that gives x, ESC [ 2 b repeats what was just
    // written, so Repeat can cut off the x and leave a text that fits after any glyph. One that
    // does not begin with the glyph, or sends it twice, cannot be used that way.
    const std::string made = FormatTerminfo(repeat_.text, {'x', 3});
    repeats_ = made.size() > 1 && made[0] == 'x' && made[1] != 'x';
    repeatsAnyGlyph_ = repeats_ && has("XT");
  }
  region_ = StringOf(entry, "csr");
  indexDownCount_ = StringOf(entry, "indn");
  indexDown_ = Padded(MoveString(entry, "ind"));
  // A scroll needs a region to keep the last row in place and at least one way to move the rows
  // up.
  scrolls_ = !region_.empty() && (!indexDownCount_.empty() || !indexDown_.empty());
  insertOn_ = Padded(StringOf(entry, "smir"));
  insertOff_ = Padded(StringOf(entry, "rmir"));
  // An insert mode that cannot be left would shift everything written later, so it is not used at
  // all.
  if (insertOff_.empty()) {
    insertOn_.clear();
  }
  // One blank inserted and written over is the plainest; insert mode
  // otherwise, and ich's one blank last.
  insertCharacter_ = Padded(StringOf(entry, "ich1"));
  insertPadding_ = Padded(StringOf(entry, "ip"));
  insertCount_ = StringOf(entry, "ich");
  // From here on at most one of insertOn_ and insertCharacter_ has text, which is what InsertGlyph
  // goes by.
  if (!insertCharacter_.empty()) {
    insertOn_.clear();
  } else if (insertOn_.empty() && !insertCount_.empty()) {
    insertCharacter_ = Expanded(insertCount_, {1});
  }

  hideCursor_ = Padded(StringOf(entry, "civis"));
  normalCursor_ = Padded(StringOf(entry, "cnorm"));
  visibleCursor_ = Padded(StringOf(entry, "cvvis"));
  if (normalCursor_.empty()) {
    hideCursor_.clear();  // hidden for good otherwise
  }
  cursorStyle_ = StringOf(entry, "Ss");
  cursorStyleEnd_ = Padded(StringOf(entry, "Se"));
  // A style string is preferred, as it names the shape outright. Failing that, cnorm and cvvis can
  // stand for two shapes, but only if they differ.
  if (!cursorStyle_.empty()) {
    cursorShapes_ = CursorShapes::kStyle;
  } else if (!normalCursor_.empty() && !visibleCursor_.empty() && visibleCursor_ != normalCursor_) {
    cursorShapes_ = CursorShapes::kVisibility;
  }
  autowrapOff_ = Padded(StringOf(entry, "rmam"));
  autowrapOn_ = Padded(StringOf(entry, "smam"));
  // Wrapping is switched off only where it can be switched on again, and there is nothing to
  // switch off on a terminal without am.
  if (autowrapOn_.empty() || !has("am")) {
    autowrapOff_.clear();
    autowrapOn_.clear();
  }
  enableLineDrawing_ = Padded(StringOf(entry, "enacs"));
  bell_ = Padded(StringOf(entry, "bel"));
  if (bell_.empty()) {
    bell_ = Padded(StringOf(entry, "flash"));
  }
  // The same string begins an update with parameter 1 and ends it with 2.
  if (const std::string& sync = StringOf(entry, "Sync"); !sync.empty()) {
    beginUpdate_ = Expanded(sync, {1});
    endUpdate_ = Expanded(sync, {2});
  }
}

std::string TerminalDialect::Padded(std::string_view text) const {
  return quadrell::Padded(text, padding_);
}

std::string TerminalDialect::Expanded(std::string_view text, std::initializer_list<int> parameters,
                                      int lines) const {
  // An absent capability stays an empty text, by which callers see that there is no such way.
  if (text.empty()) {
    return {};
  }
  // The number of lines goes to the padding, for delays that grow with the lines affected.
  return quadrell::Padded(FormatTerminfo(text, parameters), padding_, lines);
}

// Overwrites both strings, whatever they were; the renderer calls it only while the begin string
// is empty, so the entry's own Sync is kept.
void TerminalDialect::UseSynchronizedOutputExtension() {
  beginUpdate_ = kBeginSynchronizedUpdate;
  endUpdate_ = kEndSynchronizedUpdate;
}

// ---- Moves ----

int TerminalDialect::CountedLength(const LengthTable& table, int argument) const {
  // Expects an argument from 0 to 80, which picks the slot. ESC [ 5 C is four bytes long, so slot
  // 5 of cuf holds 5 and later calls return 4.
  if (table.text.empty()) {
    return kUnknownLength;
  }
  std::int16_t& length = table.lengths[static_cast<std::size_t>(std::clamp(argument, 0, 80))];
  if (length == 0) {
    const int made = ExpandedLength(table, {argument});
    // A capability that expands to nothing must not pass for a free way, so it is stored as
    // unknown. That mark is stored without the added one and is tested for before the one is taken
    // off.
    length = static_cast<std::int16_t>(made == 0 ? kUnknownLength : made + 1);
  }
  return length == kUnknownLength ? kUnknownLength : length - 1;
}

std::string TerminalDialect::Expanded(const Parameterised& capability,
                                      std::initializer_list<int> parameters) const {
  // ExpandedLength below splits on the layout in the same way. The two must stay alike, or a
  // length would be weighed for bytes other than those sent.
  return capability.layout ? DecimalLayout::Formatted(capability.text, parameters)
                           : Expanded(capability.text, parameters);
}

int TerminalDialect::ExpandedLength(const Parameterised& capability,
                                    std::initializer_list<int> parameters) const {
  return capability.layout ? capability.layout->LengthWith(parameters)
                           : Length(Expanded(capability.text, parameters));
}

int TerminalDialect::PositionLength(int row, int column) const {
  if (cursorAddress_.text.empty()) {
    return kUnknownLength;
  }
  std::int8_t& length =
      weighed_->positionLengths[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
  if (length == 0) {
    // Rows and columns count from 1 here and from 0 in cup. Row 5, column 10 on an xterm makes ESC
    // [ 5 ; 1 0 H, seven bytes, stored as 8.
    const int made = ExpandedLength(cursorAddress_, {row - 1, column - 1});
    // Length plus one has to fit a signed byte, so the longest length kept is 126. An empty or
    // longer string is marked -1 and counts as no way.
    length = static_cast<std::int8_t>(made == 0 || made > 126 ? -1 : made + 1);
  }
  return length < 0 ? kUnknownLength : length - 1;
}

namespace {

// Where a move sets out from: the present place, cup straight to the target, the home position, or
// an absolute row with the column taken as unknown.
enum class Start : std::uint8_t { kHere, kAddress, kHome, kRowAndColumn };
}  // namespace

// The ways to change the row. Names ending in 1 repeat a single step, the others send one string
// with a number.
enum class TerminalDialect::Vertical : std::uint8_t { kNone, kDown1, kDown, kUp1, kUp, kRow };
enum class TerminalDialect::Horizontal : std::uint8_t {
  kNone,
  kReturn,
  kReturnRight1,
  kReturnRight,
  kRight1,
  kRight,
  kLeft1,
  kLeft,
  kColumn
};

namespace {

// An absent string is unknown rather than zero bytes long, or it would win every comparison.
int Repeated(const std::string& text, int times) {
  return text.empty() ? kUnknownLength : Length(text) * times;
}

// Two lengths one after the other; either unknown makes the whole unknown.
int Sum(int a, int b) {
  // Capped at kUnknownLength, so that sums of sums still compare as unknown and fit the tables.
  return a >= kUnknownLength || b >= kUnknownLength ? kUnknownLength : a + b;
}

}  // namespace

// One complete move: a start, then the row, then the column. If nothing improves on the default
// length, Move has no text to give.
struct TerminalDialect::Choice {
  Start start = Start::kAddress;
  Vertical vertical = Vertical::kNone;
  Horizontal horizontal = Horizontal::kNone;
  int length = kUnknownLength;
};

int TerminalDialect::VerticalWay(int fromRow, int toRow, Vertical& kind) const {
  kind = Vertical::kNone;
  if (fromRow == toRow) {
    return 0;
  }
  const int rows = std::abs(toRow - fromRow);
  const bool down = toRow > fromRow;
  // The absolute row is the first candidate and wins ties, even where it is unknown, so kind means
  // something only together with a known length. From row 3 to 5 on an xterm, two line feeds take
  // 2 bytes against 4 for ESC [ 5 d, so kDown1 is chosen.
  int best = CountedLength(rowAddress_, toRow - 1);
  kind = Vertical::kRow;
  const auto offer = [&](int length, Vertical candidate) {
    if (length < best) {
      best = length;
      kind = candidate;
    }
  };
  offer(Repeated(down ? down1_ : up1_, rows), down ? Vertical::kDown1 : Vertical::kUp1);
  offer(CountedLength(down ? down_ : up_, rows), down ? Vertical::kDown : Vertical::kUp);
  return best;
}

// From column 0: the column is not known; only hpa and the moves that
// start with a carriage return will do.
int TerminalDialect::HorizontalWay(int fromColumn, int toColumn, Horizontal& kind) const {
  kind = Horizontal::kNone;
  if (fromColumn == toColumn) {
    return 0;
  }
  // From column 40 to 3 on an xterm, ESC [ 3 G takes 4 bytes. A carriage return with ESC [ 2 C
  // takes 5, and so does ESC [ 37 D, so the absolute column stays.
  int best = CountedLength(columnAddress_, toColumn - 1);
  kind = Horizontal::kColumn;
  const auto offer = [&](int length, Horizontal candidate) {
    if (length < best) {
      best = length;
      kind = candidate;
    }
  };
  const int columns = std::abs(toColumn - fromColumn);
  if (!carriageReturn_.empty()) {
    const int back = Length(carriageReturn_);
    if (toColumn == 1) {
      offer(back, Horizontal::kReturn);
    } else {
      // If the step to the right is absent, the sum is above kUnknownLength and cannot beat any
      // candidate.
      offer(back + Repeated(right1_, toColumn - 1), Horizontal::kReturnRight1);
      offer(back + CountedLength(right_, toColumn - 1), Horizontal::kReturnRight);
    }
  }
  // The ways below measure the distance from the present column, which zero does not give.
  if (fromColumn == 0) {
    return best;
  }
  if (toColumn > fromColumn) {
    offer(Repeated(right1_, columns), Horizontal::kRight1);
    offer(CountedLength(right_, columns), Horizontal::kRight);
  } else {
    offer(Repeated(left1_, columns), Horizontal::kLeft1);
    offer(CountedLength(left_, columns), Horizontal::kLeft);
  }
  return best;
}

// Weighs up to four ways and keeps the shortest, the earlier one on a tie, beginning with cup.
// Without a known place the relative way drops out. AbsoluteLength and MoveLength weigh the same
// ways from their tables, so a way added here must be added there too.
TerminalDialect::Choice TerminalDialect::Choose(std::optional<Position> from, Position to) const {
  Choice best;
  best.length = PositionLength(to.row, to.column);
  if (from) {
    if (*from == to) {
      // Already there: with this start and no steps, Move builds an empty text.
      return Choice{Start::kHere, Vertical::kNone, Horizontal::kNone, 0};
    }
    Choice here{Start::kHere};
    here.length = Sum(VerticalWay(from->row, to.row, here.vertical),
                      HorizontalWay(from->column, to.column, here.horizontal));
    if (here.length < best.length) {
      best = here;
    }
  }
  if (!home_.empty()) {
    Choice home{Start::kHome};
    home.length = Sum(Length(home_), Sum(VerticalWay(1, to.row, home.vertical),
                                         HorizontalWay(1, to.column, home.horizontal)));
    if (home.length < best.length) {
      best = home;
    }
  }
  if (!rowAddress_.text.empty()) {
    Choice row{Start::kRowAndColumn, Vertical::kRow};
    // The row is set outright and the column is treated as unknown, so this way does not depend on
    // the place the cursor comes from.
    row.length =
        Sum(CountedLength(rowAddress_, to.row - 1), HorizontalWay(0, to.column, row.horizontal));
    if (row.length < best.length) {
      best = row;
    }
  }
  return best;
}

void TerminalDialect::WeighFewestMoveBytes() {
  // Decimals take a digit at least; a capability of another kind is
  // counted as nothing at all, which is never too many.
  const auto fewest = [](const Parameterised& capability) {
    return capability.text.empty() ? kUnknownLength
           : capability.layout     ? capability.layout->LengthWith({0, 0})
                                   : 0;
  };
  const auto once = [](const std::string& text) {
    return text.empty() ? kUnknownLength : Length(text);
  };
  // All of these are lower bounds. One that is too low merely causes more weighing, but one that
  // is too high would let MoveLength stop early with a relative move although an absolute one is
  // shorter.
  fewest_.address = fewest(cursorAddress_);
  fewest_.rowAddress = fewest(rowAddress_);
  // The least that any change of row can cost, whatever the direction or distance.
  fewest_.row =
      std::min({once(down1_), once(up1_), fewest(down_), fewest(up_), fewest_.rowAddress});
  fewest_.columnFromNowhere = std::min(fewest(columnAddress_), once(carriageReturn_));
  fewest_.column = std::min(
      {once(right1_), once(left1_), fewest(right_), fewest(left_), fewest_.columnFromNowhere});
  // AbsoluteAtLeast for any place: home alone goes to the first.
  fewest_.absolute =
      std::min({fewest_.address, once(home_), Sum(fewest_.rowAddress, fewest_.columnFromNowhere)});
}

int TerminalDialect::RowWayLength(int fromRow, int toRow) const {
  std::int16_t& length =
      weighed_->rowLengths[static_cast<std::size_t>((fromRow - 1) * kScreenRows + toRow - 1)];
  if (length == 0) {
    Vertical ignored;
    // Staying in the same row costs 0 and is stored as 1, so it is not weighed again. The cap at
    // kNoWay before adding one keeps the value within the table's type.
    length = static_cast<std::int16_t>(std::min(VerticalWay(fromRow, toRow, ignored), kNoWay) + 1);
  }
  return length - 1;
}

int TerminalDialect::ColumnWayLength(int fromColumn, int toColumn) const {
  // Row 0 of the table: from a column not known.
  std::int16_t& length =
      weighed_->columnLengths[static_cast<std::size_t>(fromColumn * kScreenColumns + toColumn - 1)];
  // The table has one row more than there are columns, so fromColumn may run from 0 up to
  // kScreenColumns.
  if (length == 0) {
    Horizontal ignored;
    length = static_cast<std::int16_t>(
        std::min(HorizontalWay(fromColumn, toColumn, ignored), kNoWay) + 1);
  }
  return length - 1;
}

// The ways Choose weighs from nowhere, each of its parts weighed once: the
// first frame asks this for hundreds of places.
int TerminalDialect::AbsoluteLength(Position to) const {
  // Uses the per-row and per-column tables but must list the same absolute ways as Choose;
  // otherwise the weighed length and the text that Move sends would differ.
  int best = PositionLength(to.row, to.column);
  if (!home_.empty()) {
    best = std::min(
        best, Sum(Length(home_), Sum(RowWayLength(1, to.row), ColumnWayLength(1, to.column))));
  }
  if (!rowAddress_.text.empty()) {
    best =
        std::min(best, Sum(CountedLength(rowAddress_, to.row - 1), ColumnWayLength(0, to.column)));
  }
  return best;
}

int TerminalDialect::AbsoluteAtLeast(Position to) const {
  // A bound for this one place, tighter than fewest_.absolute: reaching row 1 or column 1 from
  // home adds nothing, anything else adds at least the cheapest step.
  int least = fewest_.address;
  if (!home_.empty()) {
    least = std::min(least, Sum(Length(home_), Sum(to.row > 1 ? fewest_.row : 0,
                                                   to.column > 1 ? fewest_.column : 0)));
  }
  if (!rowAddress_.text.empty()) {
    least = std::min(least, Sum(fewest_.rowAddress, fewest_.columnFromNowhere));
  }
  return least;
}

// Weighed for every step the renderer considers: from what is remembered of
// the absolute moves to each place and of the relative moves between rows
// and between columns, each weighed once. Most steps are short hops along a
// row, which no absolute move can beat: for them none is weighed.
int TerminalDialect::MoveLength(std::optional<Position> from, Position to) const {
  int here = kUnknownLength;
  if (from) {
    if (*from == to) {
      return 0;
    }
    here = Sum(RowWayLength(from->row, to.row), ColumnWayLength(from->column, to.column));
    // On an xterm the least for any absolute move is the 3 bytes of ESC [ H. A step one column to
    // the right, ESC [ C, also takes 3, so it is returned without asking for more. On a tie the
    // length is the same either way.
    if (here <= fewest_.absolute || here <= AbsoluteAtLeast(to)) {
      return here;
    }
  }
  // The absolute part depends only on the target, so one slot for each cell serves every starting
  // place.
  const auto place = static_cast<std::size_t>((to.row - 1) * kScreenColumns + to.column - 1);
  std::int16_t& absolute = weighed_->absoluteLengths[place];
  if (absolute == 0) {
    absolute = static_cast<std::int16_t>(AbsoluteLength(to) + 1);
  }
  return std::min(here, absolute - 1);
}

std::string TerminalDialect::Move(std::optional<Position> from, Position to) const {
  const Choice choice = Choose(from, to);
  // An empty text thus has two meanings, no way at all or already there; MoveLength tells them
  // apart.
  if (choice.length >= kUnknownLength) {
    return {};
  }
  Position at = from.value_or(Position{1, 1});
  std::string text;
  switch (choice.start) {
    case Start::kAddress:
      return Expanded(cursorAddress_, {to.row - 1, to.column - 1});
    case Start::kHome:
      text = home_;
      // From here on the distances count from the corner, so this has to come before rows and
      // columns are worked out.
      at = Position{1, 1};
      break;
    case Start::kHere:
    case Start::kRowAndColumn:
      break;
  }
  const int rows = std::abs(to.row - at.row);
  const auto repeat = [&text](const std::string& one, int times) {
    for (int i = 0; i < times; ++i) {
      text += one;
    }
  };
  // The row goes first. The column part was weighed from the starting column, so the row strings
  // are taken to leave the column as it is.
  switch (choice.vertical) {
    case Vertical::kNone:
      break;
    case Vertical::kDown1:
      repeat(down1_, rows);
      break;
    case Vertical::kDown:
      text += Expanded(down_, {rows});
      break;
    case Vertical::kUp1:
      repeat(up1_, rows);
      break;
    case Vertical::kUp:
      text += Expanded(up_, {rows});
      break;
    case Vertical::kRow:
      text += Expanded(rowAddress_, {to.row - 1});
      break;
  }
  const int columns = std::abs(to.column - at.column);
  switch (choice.horizontal) {
    case Horizontal::kNone:
      break;
    case Horizontal::kReturn:
      text += carriageReturn_;
      break;
    // After the carriage return the cursor is in column 1, so the distance is to.column - 1 and
    // not the one measured above.
    case Horizontal::kReturnRight1:
      text += carriageReturn_;
      repeat(right1_, to.column - 1);
      break;
    case Horizontal::kReturnRight:
      text += carriageReturn_;
      text += Expanded(right_, {to.column - 1});
      break;
    case Horizontal::kRight1:
      repeat(right1_, columns);
      break;
    case Horizontal::kRight:
      text += Expanded(right_, {columns});
      break;
    case Horizontal::kLeft1:
      repeat(left1_, columns);
      break;
    case Horizontal::kLeft:
      text += Expanded(left_, {columns});
      break;
    case Horizontal::kColumn:
      text += Expanded(columnAddress_, {to.column - 1});
      break;
  }
  return text;
}

// ---- Colours and renditions ----

std::uint8_t TerminalDialect::RenditionsOf(std::uint8_t attribute) const {
  // Bit 7 of an attribute is blink, bits 4 to 6 the background, bit 3 brightness and bits 0 to 2
  // the foreground.
  std::uint8_t renditions = (attribute & 0x80) != 0 ? kBlink : 0;
  const bool bright = (attribute & 0x08) != 0;
  switch (depth_) {
    case ColourDepth::kAnsi8:
      renditions |= bright ? kBold : 0;
      break;
    case ColourDepth::kMonochrome:
      // Without colours the background chooses a rendition: 0x1F has background 1, which is
      // underline, and the bright bit adds bold, giving 8 | 1 = 9.
      renditions |= kMonochromeBackground[(attribute >> 4) & 7] | (bright ? kBold : 0);
      break;
    default:
      break;
  }
  // Whatever the terminal cannot show, or cannot combine with colours, is dropped here, so callers
  // need not check.
  return renditions & usableRenditions_;
}

const std::string& TerminalDialect::Foreground(std::uint8_t attribute) const {
  return foreground_[attribute & 0x0F];
}

const std::string& TerminalDialect::Background(std::uint8_t attribute) const {
  // The mask takes off the blink bit.
  return background_[(attribute >> 4) & 7];
}

// From an unknown state: the renditions off and the wanted ones on (by
// sgr0 and each one, or by sgr, whichever is shorter), then both colours,
// which sgr0 may have reset.
std::string TerminalDialect::WholeChange(std::uint8_t attribute) const {
  // Texts made before are found by a plain search, each attribute having at most one entry.
  for (const auto& [made, text] : *wholeChanges_) {
    if (made == attribute) {
      return text;
    }
  }
  const std::uint8_t renditions = RenditionsOf(attribute);
  std::string best;
  if (!plain_.empty()) {
    best = plain_;
    for (std::size_t i = 0; i < 4; ++i) {
      if ((renditions & (1u << i)) != 0) {
        best += renditionOn_[i];
      }
    }
  }
  // With no rendition wanted sgr0 alone does the job, so sgr is tried then only if there is no
  // sgr0.
  if (!setRenditions_.empty() && (best.empty() || renditions != 0)) {
    const auto on = [renditions](std::uint8_t bit) { return (renditions & bit) != 0 ? 1 : 0; };
    // standout, underline, reverse, blink, dim, bold, invisible, protected,
    // line drawing
    const std::string set = quadrell::Padded(
        FormatTerminfo(setRenditions_,
                       {0, on(kUnderline), on(kReverse), on(kBlink), 0, on(kBold), 0, 0, 0}),
        padding_);
    if (best.empty() || set.size() < best.size()) {
      best = set;
    }
  }
  // The colours have to follow the renditions. In 16 colours, 0x1F ends with foreground 15 and
  // background 4, after the string that turns the renditions off.
  best += Foreground(attribute);
  best += Background(attribute);
  return wholeChanges_->emplace_back(attribute, std::move(best)).second;
}

// Can only add renditions, so the caller must first make sure that none has to go off. In eight
// colours, going from 0x07 to 0x0F sends just bold, because both foregrounds have the same string.
std::string TerminalDialect::IncrementalChange(std::uint8_t from, std::uint8_t to) const {
  std::string text;
  const std::uint8_t added = RenditionsOf(to) & ~RenditionsOf(from);
  for (std::size_t i = 0; i < 4; ++i) {
    if ((added & (1u << i)) != 0) {
      text += renditionOn_[i];
    }
  }
  if (Foreground(from) != Foreground(to)) {
    text += Foreground(to);
  }
  if (Background(from) != Background(to)) {
    text += Background(to);
  }
  return text;
}

// Weighed for every step the renderer considers: from what was worked out
// once of each attribute (see WeighAttributes).
int TerminalDialect::IncrementalLength(std::uint8_t from, std::uint8_t to) const {
  // Has to count exactly what IncrementalChange sends. Equal keys stand for equal strings, which
  // saves comparing the texts each time.
  const std::uint8_t added = renditions_[to] & ~renditions_[from];
  int length = renditionsLength_[added];
  if (foregroundKey_[from & 0x0F] != foregroundKey_[to & 0x0F]) {
    length += Length(foreground_[to & 0x0F]);
  }
  if (backgroundKey_[(from >> 4) & 7] != backgroundKey_[(to >> 4) & 7]) {
    length += Length(background_[(to >> 4) & 7]);
  }
  return length;
}

void TerminalDialect::WeighAttributes() {
  for (int attribute = 0; attribute < 256; ++attribute) {
    renditions_[attribute] = RenditionsOf(static_cast<std::uint8_t>(attribute));
  }
  // One sum for each of the 16 sets of renditions, so that a lookup replaces the loop. It adds to
  // what is there and is therefore run once, from the constructor.
  for (std::size_t set = 0; set < 16; ++set) {
    for (std::size_t i = 0; i < 4; ++i) {
      renditionsLength_[set] += (set & (1u << i)) != 0 ? Length(renditionOn_[i]) : 0;
    }
  }
  // Colours that are sent alike have one key.
  for (std::uint8_t colour = 0; colour < 16; ++colour) {
    // The key is the lowest colour with the same string: in eight colours number 12 gets key 4.
    // Without colours all strings are empty, all keys are 0, and a change of colour costs nothing.
    foregroundKey_[colour] = colour;
    for (std::uint8_t before = 0; before < colour; ++before) {
      if (foreground_[before] == foreground_[colour]) {
        foregroundKey_[colour] = before;
        break;
      }
    }
  }
  for (std::uint8_t colour = 0; colour < 8; ++colour) {
    backgroundKey_[colour] = colour;
    for (std::uint8_t before = 0; before < colour; ++before) {
      if (background_[before] == background_[colour]) {
        backgroundKey_[colour] = before;
        break;
      }
    }
  }
}

std::string TerminalDialect::AttributeChange(std::optional<std::uint8_t> current,
                                             std::uint8_t attribute) const {
  // An unknown current attribute equals none and goes on to the whole change.
  if (current == attribute) {
    return {};
  }
  std::string whole = WholeChange(attribute);
  // Renditions go off only all together.
  if (!current || (RenditionsOf(*current) & ~RenditionsOf(attribute)) != 0) {
    return whole;
  }
  // Takes the shorter of the two, as WeighChange does for the length. On a tie the incremental
  // text is sent.
  if (IncrementalLength(*current, attribute) <= Length(whole)) {
    return IncrementalChange(*current, attribute);
  }
  return whole;
}

// Each pair weighed once: the renderer asks for the same few pairs at every
// step, from the few colours in force.
int TerminalDialect::ChangeLength(std::optional<std::uint8_t> current,
                                  std::uint8_t attribute) const {
  // Row 0 is for an unknown current attribute, and attribute n has row n + 1. A row is made when
  // first asked for and starts as zeros, meaning not weighed.
  std::unique_ptr<ChangeLengths>& row = changeLengths_->byCurrent[current ? *current + 1u : 0u];
  if (!row) {
    row = std::make_unique<ChangeLengths>();
  }
  std::int16_t& length = (*row)[attribute];
  if (length == 0) {
    length = static_cast<std::int16_t>(WeighChange(current, attribute) + 1);
  }
  return length - 1;
}

int TerminalDialect::WeighChange(std::optional<std::uint8_t> current,
                                 std::uint8_t attribute) const {
  std::int16_t& whole = weighed_->wholeLength[attribute];
  if (whole == 0) {
    whole = static_cast<std::int16_t>(WholeChange(attribute).size() + 1);
  }
  // Must be the same test as in AttributeChange: a rendition that has to go off leaves only the
  // whole change.
  if (!current || (renditions_[*current] & ~renditions_[attribute]) != 0) {
    return whole - 1;
  }
  // When both attributes are the same the incremental length is 0, matching the empty text of
  // AttributeChange.
  return std::min(whole - 1, IncrementalLength(*current, attribute));
}

// Reduces a blank to the lowest background that looks the same, so that blanks which look alike
// compare as equal. With reverse usable, 0x30 becomes 0x20; where neither reverse nor underline
// can be shown, every attribute becomes 0. Bold and blink are left out, as they do not show on a
// blank.
std::uint8_t TerminalDialect::MonochromeBlankLook(std::uint8_t attribute) const {
  const auto shown = [this](int background) {
    return RenditionsOf(static_cast<std::uint8_t>(background << 4)) & (kReverse | kUnderline);
  };
  const int wanted = shown((attribute >> 4) & 7);
  int background = 0;
  // Ends at the attribute's own background at the latest, since that one matches by definition.
  while (background < 7 && shown(background) != wanted) {
    ++background;
  }
  return static_cast<std::uint8_t>(background << 4);
}

std::optional<std::uint8_t> TerminalDialect::WithBackgroundOf(std::uint8_t attribute,
                                                              std::uint8_t blank) const {
  // Without colours a background is made of renditions, which cannot be exchanged apart from the
  // rest.
  if (!UsesColour(depth_)) {
    return std::nullopt;
  }
  // Keeps blink and foreground and takes the background from the blank: 0x9E with 0x47 gives 0x8E
  // | 0x40 = 0xCE.
  return static_cast<std::uint8_t>((attribute & 0x8F) | (blank & 0x70));
}

bool TerminalDialect::MoveNeedsPlain(std::optional<std::uint8_t> attribute) const {
  // An attribute that is not known gives false.
  return !moveWithRenditions_ && attribute && RenditionsOf(*attribute) != 0;
}

// ---- Erases, repeats, scrolls, inserts ----

std::string TerminalDialect::EraseCharacters(int count) const {
  return Expanded(eraseCharacters_, {count});
}

int TerminalDialect::EraseCharactersLength(int count) const {
  return CountedLength(eraseCharacters_, count);
}

std::string TerminalDialect::Repeat(int count) const {
  // The count of rep includes the glyph itself, hence one more. Repeat(3) on an xterm makes x, ESC
  // [ 3 b, and returns it without the x: the caller has to write the glyph just before.
  const std::string made = Expanded(repeat_.text, {'x', count + 1});
  return made.empty() ? made : made.substr(1);
}

int TerminalDialect::RepeatLength(int count) const {
  // A rep string that failed the trial in the constructor is not weighed, though the entry has
  // one.
  if (!repeats_) {
    return kUnknownLength;
  }
  std::int16_t& length = repeat_.lengths[static_cast<std::size_t>(std::clamp(count, 0, 80))];
  if (length == 0) {
    length = static_cast<std::int16_t>(Repeat(count).size() + 1);
  }
  return length - 1;
}

std::string TerminalDialect::ScrollRows1To24(int count) const {
  // The margins count from 0, so the region covers rows 1 to kScrollRegionLastRow and the rows
  // below it stay put.
  std::string text = Expanded(region_, {0, kScrollRegionLastRow - 1});
  // ind scrolls only at the region's bottom row; put the cursor there for
  // indn as well.
  text += MoveTo(Position{kScrollRegionLastRow, 1});
  if (!indexDownCount_.empty()) {
    text += Expanded(indexDownCount_, {count}, count);
  } else {
    for (int i = 0; i < count; ++i) {
      text += indexDown_;
    }
  }
  // Opens the region to the whole screen again; left as it was, it would confine later scrolls as
  // well.
  text += Expanded(region_, {0, kScreenRows - 1});
  return text;
}

std::string TerminalDialect::InsertGlyph(std::string_view glyph) const {
  std::string text;
  // The glyph must be written between switching the mode on and off, with the padding directly
  // after it.
  if (!insertOn_.empty()) {
    text = insertOn_;
    text += glyph;
    text += insertPadding_;
    text += insertOff_;
  } else if (!insertCharacter_.empty()) {
    // Here a blank is opened at the cursor first and the glyph is written over it. With neither
    // way the text stays empty.
    text = insertCharacter_;
    text += glyph;
    text += insertPadding_;
  }
  return text;
}

// ---- The cursor ----

std::string TerminalDialect::ShowCursor(CursorShape shape, bool visible, bool shapeKnown) const {
  const bool underline = shape == CursorShape::kUnderline;
  switch (cursorShapes_) {
    case CursorShapes::kStyle: {
      // A visible cursor needs no cnorm. For a hidden one cnorm goes first, and a style sent after
      // it has the last word on the shape.
      std::string text = visible ? std::string() : normalCursor_;
      if (!shapeKnown) {
        // Style 4 is the steady underline, 2 the steady block.
        text += Expanded(cursorStyle_, {underline ? 4 : 2});
      }
      return text;
    }
    case CursorShapes::kVisibility:
      // cvvis need not show a hidden cursor: cnorm first then.
      if (underline) {
        // In this mode cnorm stands for the underline and cvvis for the other shape, so nothing is
        // sent only if the cursor is both visible and already in the right shape.
        return visible && shapeKnown ? std::string() : normalCursor_;
      }
      if (visible) {
        return shapeKnown ? std::string() : visibleCursor_;
      }
      return normalCursor_ + visibleCursor_;
    case CursorShapes::kNone:
      break;
  }
  return visible ? std::string() : normalCursor_;
}

std::string TerminalDialect::DefaultShape() const {
  if (cursorShapes_ != CursorShapes::kStyle) {
    return {};
  }
  // Only a style set through Ss has to be undone. Without Se, parameter 0 asks for the terminal's
  // default.
  return cursorStyleEnd_.empty() ? Expanded(cursorStyle_, {0}) : cursorStyleEnd_;
}

}  // namespace quadrell
