// The words a terminal's own entry gives for each thing the renderer does:
// cursor moves weighed by their cost, colours and renditions, erases,
// scrolls, the cursor's looks, autowrap. Every string is the entry's,
// expanded with its parameters and padded by its padding rules; nothing
// here is spelled for a particular terminal.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cells.h"
#include "terminal/forgetful_memory.h"
#include "terminal/render_state.h"
#include "terminal/terminfo_entry.h"
#include "terminal/terminfo_format.h"

namespace quadrell {

// The length of what the entry has no words for: never the cheapest.
inline constexpr int kNoWay = 32767;

// How the attribute byte's colours are shown.
// - kAnsi16: the 16 colours by setaf/setab (or setf/setb).
// - kTrueColour: the standard palette's RGB values: through setaf/setab
//   where the entry has RGB, otherwise as the "38;2" extension that
//   COLORTERM or Tc announce.
// - kAnsi8: 8 colours; a bright foreground is its dark half in bold.
// - kAnsi8WithoutBold: the same where the entry has no bold (or cannot
//   combine it with colours): a bright foreground is its dark half.
// - kMonochrome: no colours. The screen's cyan and the other light
//   backgrounds (green, brown) in reverse video, blue, red and magenta
//   underlined, grey and black plain; a bright foreground bold. So fields
//   and bars (blue) stay apart from panels (grey) and from the screen's
//   background (cyan).
// Blinking text blinks where the entry has blink.
enum class ColourDepth : std::uint8_t {
  kAnsi16,
  kTrueColour,
  kAnsi8,
  kAnsi8WithoutBold,
  kMonochrome,
};

// How the cursor's two shapes are told apart.
enum class CursorShapes : std::uint8_t {
  kNone,        // the terminal's own cursor, whatever it is
  kStyle,       // Ss: steady underline (4) and steady block (2)
  kVisibility,  // cnorm for the underline, cvvis for the more visible one
};

class TerminalDialect {
 public:
  // The words of a UTF-8 xterm with 16 colours: for output that is no
  // terminal, and for tests.
  TerminalDialect();
  TerminalDialect(const TerminfoEntry& entry, ColourDepth depth, bool rgbExtension,
                  const PaddingRules& padding);

  // Cursor moves. The cheapest way from `from` (unknown: only an absolute
  // move will do) to `to` without writing cells, and its length.
  std::string Move(std::optional<Position> from, Position to) const;
  int MoveLength(std::optional<Position> from, Position to) const;
  // An absolute move, for the give-back and the notice.
  std::string MoveTo(Position to) const { return Move(std::nullopt, to); }

  // Colours. What turns the attribute in force (unknown: nothing assumed)
  // into `attribute`; empty when nothing changes.
  std::string AttributeChange(std::optional<std::uint8_t> current, std::uint8_t attribute) const;
  // Inline for the renderer's weighing, which asks it for every step, most
  // often with nothing to change.
  int AttributeChangeLength(std::optional<std::uint8_t> current, std::uint8_t attribute) const {
    return current == attribute ? 0 : ChangeLength(current, attribute);
  }
  // Whether a cursor move with `attribute` in force must first turn the
  // renditions off (the entry lacks msgr and one is on).
  bool MoveNeedsPlain(std::optional<std::uint8_t> attribute) const;
  // What of `attribute` a blank shows: its background (without colours,
  // its reverse and underline), as the attribute that stands for all
  // attributes that look the same on a blank.
  // Inline: every blank of every frame is looked at.
  std::uint8_t BlankLook(std::uint8_t attribute) const {
    return depth_ != ColourDepth::kMonochrome ? attribute & 0x70 : MonochromeBlankLook(attribute);
  }
  // `attribute` with the background of `blank`'s look: what a blank may be
  // written in without changing the foreground, where colours are shown.
  std::optional<std::uint8_t> WithBackgroundOf(std::uint8_t attribute, std::uint8_t blank) const;
  ColourDepth depth() const { return depth_; }

  // Erases, repeats, scrolls; each empty or zero where the entry lacks it.
  bool erasesInColour() const { return backgroundColourErase_; }
  const std::string& clear() const { return clear_; }  // homes the cursor
  const std::string& eraseLine() const { return eraseLine_; }
  std::string EraseCharacters(int count) const;
  int EraseCharactersLength(int count) const;
  bool repeats() const { return repeats_; }
  // Whether a repeat may follow a glyph of more than one byte: many
  // terminals repeat only a plain ASCII character, xterm's kind (XT) any.
  bool repeatsAnyGlyph() const { return repeatsAnyGlyph_; }
  // After a glyph: it `count` times more.
  std::string Repeat(int count) const;
  int RepeatLength(int count) const;
  bool scrollsRegion() const { return scrolls_; }
  // Rows 1-24 up `count` rows, the whole screen the region again after;
  // the cursor is left anywhere.
  std::string ScrollRows1To24(int count) const;

  // The cursor.
  bool hidesCursor() const { return !hideCursor_.empty(); }
  const std::string& hideCursor() const { return hideCursor_; }
  CursorShapes cursorShapes() const { return cursorShapes_; }
  // Shows the cursor in `shape`: `shapeKnown` says whether the shape
  // shown last is `shape` already.
  std::string ShowCursor(CursorShape shape, bool visible, bool shapeKnown) const;
  // The cursor shown in the terminal's normal way, and its shape given
  // back (Se, or Ss's default), for the give-back.
  const std::string& normalCursor() const { return normalCursor_; }
  std::string DefaultShape() const;

  // The last column. With autowrap that stays on, a write there wraps:
  // with xenl the cursor waits in the last column, without it moves on;
  // the bottom-right cell then needs an insert to be written.
  bool autowrapStays() const { return autowrapOff_.empty(); }
  bool lateWrap() const { return lateWrap_; }
  // Writes `glyph` before the cell under the cursor, pushing it right.
  std::string InsertGlyph(std::string_view glyph) const;
  bool inserts() const { return !insertOn_.empty() || !insertCharacter_.empty(); }

  // What the device sets for the run and gives back.
  const std::string& autowrapOff() const { return autowrapOff_; }
  const std::string& autowrapOn() const { return autowrapOn_; }
  const std::string& plainAttributes() const { return plain_; }
  const std::string& enableLineDrawing() const { return enableLineDrawing_; }
  const std::string& bell() const { return bell_; }
  // Synchronized output from the entry's Sync, empty without it.
  const std::string& beginUpdate() const { return beginUpdate_; }
  const std::string& endUpdate() const { return endUpdate_; }
  // The terminal said it knows synchronized output although its entry
  // does not: its extension's words from now on.
  void UseSynchronizedOutputExtension();

 private:
  std::string Expanded(std::string_view text, std::initializer_list<int> parameters,
                       int lines = 1) const;
  std::string Padded(std::string_view text) const;

  // A parameterised capability, and how it is counted where it is text
  // and decimals alone.
  struct Parameterised {
    Parameterised() = default;
    explicit Parameterised(std::string capability)
        : text(std::move(capability)), layout(DecimalLayout::Of(text)) {}
    std::string text;  // the entry's string; empty when absent
    std::optional<DecimalLayout> layout;
  };
  // `capability` with `parameters`, padded.
  std::string Expanded(const Parameterised& capability,
                       std::initializer_list<int> parameters) const;
  // How long `capability` comes out with `parameters`, padding included.
  int ExpandedLength(const Parameterised& capability, std::initializer_list<int> parameters) const;
  // Lengths of parameterised moves by their argument, made on first use.
  struct LengthTable : Parameterised {
    using Parameterised::Parameterised;
    mutable std::array<std::int16_t, 81> lengths{};
  };
  int CountedLength(const LengthTable& table, int argument) const;
  int PositionLength(int row, int column) const;
  enum class Vertical : std::uint8_t;
  enum class Horizontal : std::uint8_t;
  struct Choice;
  Choice Choose(std::optional<Position> from, Position to) const;
  // The cheapest move between two rows (the column kept) and between two
  // columns (0: from a column not known), and how.
  int VerticalWay(int fromRow, int toRow, Vertical& kind) const;
  int HorizontalWay(int fromColumn, int toColumn, Horizontal& kind) const;
  // Their lengths, each weighed once.
  int RowWayLength(int fromRow, int toRow) const;
  int ColumnWayLength(int fromColumn, int toColumn) const;
  // The cheapest move to `to` from a place not known, as Choose finds it.
  int AbsoluteLength(Position to) const;
  // No more than that, and found without weighing: from the fewest bytes
  // each kind of move takes.
  int AbsoluteAtLeast(Position to) const;
  void WeighFewestMoveBytes();

  // Renditions as bits: bold, blink, reverse, underline.
  std::uint8_t RenditionsOf(std::uint8_t attribute) const;
  const std::string& Foreground(std::uint8_t attribute) const;
  const std::string& Background(std::uint8_t attribute) const;
  std::string WholeChange(std::uint8_t attribute) const;
  std::string IncrementalChange(std::uint8_t from, std::uint8_t to) const;
  int IncrementalLength(std::uint8_t from, std::uint8_t to) const;
  int ChangeLength(std::optional<std::uint8_t> current, std::uint8_t attribute) const;
  int WeighChange(std::optional<std::uint8_t> current, std::uint8_t attribute) const;
  std::uint8_t MonochromeBlankLook(std::uint8_t attribute) const;
  void WeighAttributes();

  PaddingRules padding_;
  ColourDepth depth_ = ColourDepth::kAnsi16;
  bool backgroundColourErase_ = false;
  bool moveWithRenditions_ = false;  // msgr
  bool lateWrap_ = false;            // xenl
  bool repeats_ = false;
  bool repeatsAnyGlyph_ = false;
  bool scrolls_ = false;

  // Moves.
  Parameterised cursorAddress_;             // cup
  LengthTable columnAddress_, rowAddress_;  // hpa, vpa
  LengthTable right_, left_, down_, up_;    // cuf, cub, cud, cuu
  std::string home_, carriageReturn_, right1_, left1_, down1_, up1_;
  // The fewest bytes of a move to a given row and to a given column, of a
  // move to an address and to a row address, and of a move to a column from
  // one not known.
  struct FewestMoveBytes {
    int row = 0;
    int column = 0;
    int address = 0;
    int rowAddress = 0;
    int columnFromNowhere = 0;
    int absolute = 0;  // of an absolute move to anywhere
  };
  FewestMoveBytes fewest_;

  // Colours and renditions.
  std::string plain_;                       // sgr0
  std::string setRenditions_;               // sgr
  std::array<std::string, 4> renditionOn_;  // bold, blink, rev, smul
  std::uint8_t usableRenditions_ = 0;
  std::array<std::string, 16> foreground_;
  std::array<std::string, 8> background_;
  std::array<std::uint8_t, 256> renditions_{};
  std::array<std::int16_t, 16> renditionsLength_{};
  std::array<std::uint8_t, 16> foregroundKey_{};
  std::array<std::uint8_t, 8> backgroundKey_{};

  // What the moves and colour changes were weighed at, each length plus 1
  // (0: not weighed yet). Plain numbers, made zero where they are used.
  struct Weighed {
    std::array<std::int8_t, kScreenRows * kScreenColumns> positionLengths;
    std::array<std::int16_t, kScreenRows * kScreenColumns> absoluteLengths;  // MoveLength
    std::array<std::int16_t, kScreenRows * kScreenRows> rowLengths;
    // From column 0 (not known) to 80 to each column.
    std::array<std::int16_t, (kScreenColumns + 1) * kScreenColumns> columnLengths;
    std::array<std::int16_t, 256> wholeLength;
  };
  ForgetfulMemory<Weighed> weighed_;
  // The lengths of the changes to each attribute, each plus 1, from the one
  // in force (0: none known, 1 + the attribute otherwise).
  using ChangeLengths = std::array<std::int16_t, 256>;
  struct ChangesWeighed {
    std::array<std::unique_ptr<ChangeLengths>, 257> byCurrent;
  };
  ForgetfulMemory<ChangesWeighed> changeLengths_;
  // The whole changes made, by attribute: a screen uses a few.
  ForgetfulMemory<std::vector<std::pair<std::uint8_t, std::string>>> wholeChanges_;

  // Erases, repeats, scrolls, inserts.
  std::string clear_, eraseLine_;
  LengthTable eraseCharacters_, repeat_;
  std::string region_, indexDown_, indexDownCount_, scrollPlace_;
  std::string insertOn_, insertOff_, insertCharacter_, insertPadding_, insertCount_;

  // The cursor and the modes.
  std::string hideCursor_, normalCursor_, visibleCursor_, cursorStyle_, cursorStyleEnd_;
  CursorShapes cursorShapes_ = CursorShapes::kNone;
  std::string autowrapOff_, autowrapOn_, enableLineDrawing_, bell_;
  std::string beginUpdate_, endUpdate_;
};

}  // namespace quadrell
