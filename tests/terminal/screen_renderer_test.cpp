#include "terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/models/vt_model.h"
#include "tests/terminal/terminfo_entries.h"

namespace quadrell {
namespace {

using testing::VtModel;

constexpr std::uint8_t kBlackOnCyan = 0x30;
constexpr std::uint8_t kWhiteOnBlue = 0x1F;

Frame Blank(std::uint8_t attribute) {
  Frame frame;
  for (auto& row : frame.cells) {
    row.fill(Cell{' ', attribute});
  }
  return frame;
}

void Put(Frame& frame, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (const char c : text) {
    frame.cells[row - 1][column - 1] = Cell{static_cast<std::uint8_t>(c), attribute};
    ++column;
  }
}

void SetCursor(Frame& frame, int row, int column, CursorShape shape) {
  frame.cursorRow = row;
  frame.cursorColumn = column;
  frame.cursorShape = shape;
}

TEST(ScreenRendererTest, FirstFrameClearsInTheCommonestBlankColour) {
  Frame frame = Blank(kBlackOnCyan);
  Put(frame, 2, 3, "Hi", kWhiteOnBlue);
  ScreenRenderer renderer;
  // The clear leaves the cursor at the top: a line feed and two blanks
  // resent beat a move.
  EXPECT_EQ(renderer.Render(frame, 0),
            "\x1b[?25l"
            "\x1b(B\x1b[m\x1b[30m\x1b[46m\x1b[H\x1b[2J"
            "\n  \x1b[97m\x1b[44mHi");
  EXPECT_EQ(renderer.Render(frame, 0), "");
}

TEST(ScreenRendererTest, TypingAndBackspaceAtAFieldCostOneAndThreeBytes) {
  Frame frame = Blank(kBlackOnCyan);
  Put(frame, 10, 5, std::string(10, ' '), kWhiteOnBlue);
  SetCursor(frame, 10, 5, CursorShape::kUnderline);
  ScreenRenderer renderer;
  // The field is erased in its colours, which leaves the cursor in place.
  EXPECT_EQ(renderer.Render(frame, 0),
            "\x1b(B\x1b[m\x1b[30m\x1b[46m\x1b[H\x1b[2J"
            "\x1b[10;5H\x1b[97m\x1b[44m\x1b[10X"
            "\x1b[?12l\x1b[?25h\x1b[4 q");

  Put(frame, 10, 5, "a", kWhiteOnBlue);
  SetCursor(frame, 10, 6, CursorShape::kUnderline);
  EXPECT_EQ(renderer.Render(frame, 0), "a");
  Put(frame, 10, 6, "b", kWhiteOnBlue);
  SetCursor(frame, 10, 7, CursorShape::kUnderline);
  EXPECT_EQ(renderer.Render(frame, 0), "b");
  Put(frame, 10, 6, " ", kWhiteOnBlue);
  SetCursor(frame, 10, 6, CursorShape::kUnderline);
  EXPECT_EQ(renderer.Render(frame, 0), "\b \b");
  // Moving right over a shown cell sends the cell again: shorter than CUF.
  SetCursor(frame, 10, 5, CursorShape::kUnderline);
  EXPECT_EQ(renderer.Render(frame, 0), "\b");
  SetCursor(frame, 10, 6, CursorShape::kUnderline);
  EXPECT_EQ(renderer.Render(frame, 0), "a");
  // Insert mode shows a block; only the shape is sent.
  SetCursor(frame, 10, 6, CursorShape::kHalfBlock);
  EXPECT_EQ(renderer.Render(frame, 0), "\x1b[2 q");
}

TEST(ScreenRendererTest, ColourChangesSendOnlyWhatChanges) {
  Frame frame = Blank(kWhiteOnBlue);
  ScreenRenderer renderer;
  renderer.Render(frame, 0);
  Put(frame, 3, 1, "A", kWhiteOnBlue);
  Put(frame, 3, 2, "B", 0x1E);  // yellow on blue: foreground only
  Put(frame, 3, 3, "C", 0x9E);  // the same, blinking: blink only
  Put(frame, 3, 4, "D", 0x70);  // black on grey, steady: a reset is shorter
  Put(frame, 3, 5, "E", 0x08);  // dark grey on black: bright, never bold
  EXPECT_EQ(renderer.Render(frame, 0),
            "\n\nA"
            "\x1b[93mB"
            "\x1b[5mC"
            "\x1b(B\x1b[m\x1b[30m\x1b[47mD"
            "\x1b[90m\x1b[40mE");
}

TEST(ScreenRendererTest, CellsShowTheirGlyphsNeverControlBytes) {
  Frame frame = Blank(0x07);
  ScreenRenderer renderer;
  renderer.Render(frame, 0);
  const std::uint8_t codes[] = {7, 0, 27, 13, 127, 255};
  for (int i = 0; i < 6; ++i) {
    frame.cells[0][i] = Cell{codes[i], 0x07};
  }
  // Code 0 is the blank already shown; sending it again beats a move.
  EXPECT_EQ(renderer.Render(frame, 0), "\u2022 \u2190\u266a\u2302\u00a0");
}

TEST(ScreenRendererTest, WritingTheLastColumnLeavesTheCursorThere) {
  Frame frame = Blank(0x07);
  SetCursor(frame, 5, 79, CursorShape::kUnderline);
  ScreenRenderer renderer;
  renderer.Render(frame, 0);
  Put(frame, 5, 79, "xy", 0x07);
  SetCursor(frame, 5, 80, CursorShape::kUnderline);
  EXPECT_EQ(renderer.Render(frame, 0), "xy");
  SetCursor(frame, 5, 79, CursorShape::kUnderline);
  EXPECT_EQ(renderer.Render(frame, 0), "\b");
}

TEST(ScreenRendererTest, BlankingTheRestOfARowErasesIt) {
  Frame frame = Blank(kBlackOnCyan);
  Put(frame, 3, 1, "Hello world", kBlackOnCyan);
  Put(frame, 3, 70, "x", kBlackOnCyan);
  ScreenRenderer renderer;
  renderer.Render(frame, 0);
  frame = Blank(kBlackOnCyan);
  Put(frame, 3, 1, "He", kBlackOnCyan);
  // The cursor is still on the row: CR and the two cells beat a CUP.
  EXPECT_EQ(renderer.Render(frame, 0), "\rHe\x1b[K");
}

TEST(ScreenRendererTest, ScrollOfRows1To24GoesOutAsARegionScroll) {
  Frame frame = Blank(kBlackOnCyan);
  for (int row = 1; row <= 24; ++row) {
    Put(frame, row, 1, "Row " + std::to_string(row), kBlackOnCyan);
  }
  Put(frame, 25, 1, std::string(80, 'F'), kWhiteOnBlue);
  ScreenRenderer renderer;
  renderer.Render(frame, 0);

  // A line end on row 25: rows 1-24 up, row 24 blank in the footer colours.
  const auto scrollOnce = [&frame](std::uint8_t attribute) {
    for (int row = 1; row < 24; ++row) {
      frame.cells[row - 1] = frame.cells[row];
    }
    frame.cells[23].fill(Cell{' ', attribute});
  };
  scrollOnce(kWhiteOnBlue);
  EXPECT_EQ(renderer.Render(frame, 1), "\x1b[1;24r\x1b[24d\r\x1b[1S\x1b[1;25r");
  // Two more in black on grey: those colours are set first, since the
  // terminal blanks the new rows in the colours in force.
  scrollOnce(0x70);
  scrollOnce(0x70);
  EXPECT_EQ(renderer.Render(frame, 2), "\x1b[30m\x1b[47m\x1b[1;24r\x1b[24d\r\x1b[2S\x1b[1;25r");
}

// The program's ending leaves every cell one blank: one clear, whatever
// stood there.
TEST(ScreenRendererTest, AScreenOfOneBlankIsOneClear) {
  Frame frame = Blank(kBlackOnCyan);
  Put(frame, 3, 1, std::string(80, 'x'), kWhiteOnBlue);
  SetCursor(frame, 3, 5, CursorShape::kUnderline);
  ScreenRenderer renderer;
  renderer.Render(frame, 0);
  frame = Blank(0x07);
  EXPECT_EQ(renderer.Render(frame, 0), "\x1b[?25l\x1b[37m\x1b[40m\x1b[H\x1b[2J");
  // Shown already, it is not cleared again; only the cursor's change goes
  // (its shape is still the one it had).
  EXPECT_EQ(renderer.Render(frame, 0), "");
  SetCursor(frame, 1, 1, CursorShape::kUnderline);
  EXPECT_EQ(renderer.Render(frame, 0), "\x1b[?12l\x1b[?25h");
}

TEST(ScreenRendererTest, AfterInvalidateEverythingIsSentAgain) {
  Frame frame = Blank(kBlackOnCyan);
  Put(frame, 2, 3, "Hi", kWhiteOnBlue);
  SetCursor(frame, 2, 5, CursorShape::kHalfBlock);
  ScreenRenderer renderer;
  const std::string first = renderer.Render(frame, 0);
  renderer.Invalidate();
  EXPECT_EQ(renderer.Render(frame, 0), first);
  EXPECT_EQ(first,
            "\x1b(B\x1b[m\x1b[30m\x1b[46m\x1b[H\x1b[2J"
            "\n  \x1b[97m\x1b[44mHi"
            "\x1b[?12l\x1b[?25h\x1b[2 q");
  // Visibility alone when only it changes; the shape is remembered.
  SetCursor(frame, 2, 5, CursorShape::kHidden);
  EXPECT_EQ(renderer.Render(frame, 0), "\x1b[?25l");
  SetCursor(frame, 2, 5, CursorShape::kHalfBlock);
  EXPECT_EQ(renderer.Render(frame, 0), "\x1b[?12l\x1b[?25h");
}

TEST(ScreenRendererTest, LargeUpdatesAreSynchronized) {
  Frame frame = Blank(0x07);
  ScreenRenderer renderer;
  renderer.Render(frame, 0);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      Put(frame, row, column, std::string(1, static_cast<char>('!' + (row + column) % 90)), 0x07);
    }
  }
  const std::string big = renderer.Render(frame, 0);
  EXPECT_TRUE(big.starts_with("\x1b[?2026h")) << big;
  EXPECT_TRUE(big.ends_with("\x1b[?2026l")) << big;
  Put(frame, 1, 1, "x", 0x07);
  EXPECT_EQ(renderer.Render(frame, 0), "\x1b[Hx");
}

// What each kind of terminal is sent for the same small frame: a double
// line across a row on cyan, and the cursor as a half block.
TEST(ScreenRendererTest, EachTerminalIsSentWhatItHas) {
  Frame frame = Blank(kBlackOnCyan);
  for (int column = 11; column <= 70; ++column) {
    frame.cells[1][column - 1] = Cell{0xCD, kWhiteOnBlue};  // ═
  }
  SetCursor(frame, 3, 1, CursorShape::kHalfBlock);
  const auto of = [](const TerminfoEntry& entry, const char* term, const char* colorTerm,
                     const char* codeset) {
    return CapabilitiesOf(entry, {term, colorTerm, codeset});
  };
  const struct {
    const char* name;
    TerminalCapabilities capabilities;
    std::vector<std::string> sent;     // in this order
    std::vector<std::string> notSent;  // anywhere
  } cases[] = {
      {"xterm-256color: the run as one glyph and REP",
       of(testing::XtermEntry(), "xterm-256color", "", "UTF-8"),
       {"\x1b(B\x1b[m\x1b[30m\x1b[46m\x1b[H\x1b[2J", "\x1b[97m\x1b[44m\u2550\x1b[59b", "\x1b[2 q"},
       {}},
      {"screen: no erase; blanks written in their colours",
       of(testing::ScreenEntry(), "screen", "", "UTF-8"),
       {"\x1b[m\x0f\x1b[30m\x1b[46m     ", "\x1b[1m\x1b[37m\x1b[44m\u2550\u2550\u2550"},
       {"\x1b[2J", "\x1b[K", "X", "b", " q"}},
      {"linux: the console's very visible cursor",
       of(testing::LinuxEntry(), "linux", "", "UTF-8"),
       {"\x1b[H\x1b[J", "\x1b[?25h\x1b[?0c\x1b[?25h\x1b[?8c"},
       {" q"}},
      {"ISO-8859-1: the line-drawing set, single lines, switched to once",
       of(testing::XtermEntry(), "xterm", "", "ISO-8859-1"),
       {"\x1b(0" + std::string(60, 'q') + "\x1b(B"},
       {"\xe2"}},
      {"truecolor: the standard palette",
       of(testing::XtermEntry(), "xterm-256color", "truecolor", "UTF-8"),
       {"\x1b(B\x1b[m\x1b[38;2;0;0;0m\x1b[48;2;0;170;170m\x1b[H\x1b[2J",
        "\x1b[38;2;255;255;255m\x1b[48;2;0;0;170m\u2550"},
       {"\x1b[30", "\x1b[97"}},
  };
  for (const auto& [name, capabilities, sent, notSent] : cases) {
    SCOPED_TRACE(name);
    ScreenRenderer renderer(capabilities);
    const std::string bytes = renderer.Render(frame, 0);
    std::size_t at = 0;
    for (const std::string& part : sent) {
      at = bytes.find(part, at);
      ASSERT_NE(at, std::string::npos)
          << ::testing::PrintToString(part) << " in " << ::testing::PrintToString(bytes);
    }
    for (const std::string& part : notSent) {
      EXPECT_EQ(bytes.find(part), std::string::npos) << ::testing::PrintToString(part);
    }
  }
}

// Random journeys through frames: the model terminal, fed every update,
// must show exactly the wanted cells and cursor, and must have understood
// every byte (no raw control byte from a cell, no stray sequence).
class RandomFrames {
 public:
  explicit RandomFrames(unsigned seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::uint8_t AnyByte() { return static_cast<std::uint8_t>(Below(256)); }
  // Attributes as the program has them, and now and then any at all.
  std::uint8_t Attribute() {
    constexpr std::uint8_t kUsual[] = {0x30, 0x31, 0x1F, 0x1E, 0x70, 0x00, 0x07, 0x7F};
    return Below(4) == 0 ? AnyByte() : kUsual[Below(8)];
  }
  Cell AnyCell() { return Cell{AnyByte(), Attribute()}; }

  // Changes `frame` as a step of the program might; returns the scrolls.
  int Step(Frame& frame) {
    int scrolls = 0;
    switch (Below(7)) {
      case 0:  // a few cells anywhere
        for (int i = Below(8) + 1; i > 0; --i) {
          frame.cells[Below(25)][Below(80)] = AnyCell();
        }
        break;
      case 1: {  // a text run on a row, in one colour
        const int row = Below(25);
        const int column = Below(80);
        const Cell cell = AnyCell();
        for (int c = column; c < std::min(80, column + Below(40) + 1); ++c) {
          frame.cells[row][c] = Cell{Below(3) == 0 ? std::uint8_t{' '} : AnyByte(), cell.attribute};
        }
        break;
      }
      case 2: {  // clear the screen
        const std::uint8_t attribute = Attribute();
        for (auto& row : frame.cells) {
          row.fill(Cell{Below(2) == 0 ? std::uint8_t{0} : std::uint8_t{' '}, attribute});
        }
        break;
      }
      case 3:  // line ends at the bottom
        scrolls = Below(3) + 1;
        for (int i = 0; i < scrolls; ++i) {
          for (int row = 0; row < 23; ++row) {
            frame.cells[row] = frame.cells[row + 1];
          }
          frame.cells[23].fill(Cell{' ', Attribute()});
        }
        break;
      case 4:  // everything at random
        for (auto& row : frame.cells) {
          for (Cell& cell : row) {
            cell = AnyCell();
          }
        }
        break;
      default:  // only the cursor
        break;
    }
    constexpr CursorShape kShapes[] = {CursorShape::kHidden, CursorShape::kUnderline,
                                       CursorShape::kHalfBlock};
    SetCursor(frame, Below(25) + 1, Below(80) + 1, kShapes[Below(3)]);
    return scrolls;
  }

  // A terminal in some state the renderer knows nothing of.
  void Scramble(VtModel& terminal) {
    for (auto& row : terminal.cells) {
      for (Cell& cell : row) {
        cell = AnyCell();
      }
    }
    terminal.row = Below(25) + 1;
    terminal.column = Below(80) + 1;
    terminal.attribute = AnyByte();
    terminal.foregroundSet = terminal.backgroundSet = true;
    terminal.cursorVisible = Below(2) == 0;
    terminal.cursorStyle = Below(7);
  }

 private:
  std::mt19937 random_;
};

CellGrid Normalized(CellGrid cells) {
  for (auto& row : cells) {
    for (Cell& cell : row) {
      cell.code = cell.code == 0 ? ' ' : cell.code;
    }
  }
  return cells;
}

// A terminal as the renderer is told it is, and the model set up as that
// terminal behaves.
struct TerminalCase {
  const char* name;
  TerminalCapabilities capabilities;
  VtModel model;
};

VtModel ModelOf(bool erase, bool eightBit, bool scrollUp, bool autowrap = false,
                bool lateWrap = true) {
  VtModel model;
  model.backgroundColourErase = erase;
  model.eightBit = eightBit;
  model.scrollUpCommand = scrollUp;
  model.autowrap = autowrap;
  model.lateWrap = lateWrap;
  return model;
}

// An xterm whose autowrap cannot be turned off and that wraps at once: the
// bottom-right cell must be written without a scroll.
TerminfoEntry EarlyWrappingXterm() {
  TerminfoEntry entry = testing::XtermEntry();
  entry.flags.erase("xenl");
  entry.strings.erase("rmam");
  entry.strings.erase("smam");
  return entry;
}

std::vector<TerminalCase> TerminalCases() {
  const auto of = [](const TerminfoEntry& entry, const char* term, const char* colorTerm,
                     const char* codeset) {
    TerminalCapabilities capabilities = CapabilitiesOf(entry, {term, colorTerm, codeset});
    capabilities.synchronizedOutput = true;  // as after the terminal's answer
    return capabilities;
  };
  using testing::LinuxEntry;
  using testing::ScreenEntry;
  using testing::XtermEntry;
  return {
      {"default", TerminalCapabilities{}, ModelOf(true, false, true)},
      {"xterm-256color", of(XtermEntry(), "xterm-256color", "", "UTF-8"),
       ModelOf(true, false, true)},
      // screen has 8 colours: shown bright by bold, as the model shows it.
      {"screen", of(ScreenEntry(), "screen", "", "UTF-8"), ModelOf(false, false, true, true)},
      {"linux", of(LinuxEntry(), "linux", "", "UTF-8"), ModelOf(true, false, true)},
      {"ISO-8859-1 xterm", of(XtermEntry(), "xterm", "", "ISO-8859-1"), ModelOf(true, true, true)},
      {"ISO-8859-1 screen", of(ScreenEntry(), "screen", "", "ISO-8859-1"),
       ModelOf(false, true, true, true)},
      {"truecolor", of(XtermEntry(), "xterm-256color", "truecolor", "UTF-8"),
       ModelOf(true, false, true)},
      {"autowrap without xenl", of(EarlyWrappingXterm(), "xterm-256color", "", "UTF-8"),
       ModelOf(true, false, true, true, false)},
  };
}

// What a terminal set up as `model` shows for each code's glyph text: the
// code itself in UTF-8, a stand-in or a single line in an 8-bit set.
std::array<std::uint8_t, 256> ShownCodes(const GlyphSet& glyphs, const VtModel& model) {
  std::array<std::uint8_t, 256> shown{};
  for (int code = 0; code < 256; ++code) {
    VtModel terminal = model;
    terminal.Feed("\x1b[37;40m");
    terminal.Feed(glyphs.Text(static_cast<std::uint8_t>(code)));
    shown[code] = terminal.cells[0][0].code;
  }
  return shown;
}

CellGrid Shown(CellGrid cells, const std::array<std::uint8_t, 256>& shown) {
  cells = Normalized(cells);
  for (auto& row : cells) {
    for (Cell& cell : row) {
      cell.code = shown[cell.code];
    }
  }
  return cells;
}

// A blank shows its background only: its foreground and blink are not
// seen, and the renderer need not set them.
CellGrid AsSeen(CellGrid cells) {
  for (auto& row : cells) {
    for (Cell& cell : row) {
      if (cell.code == ' ') {
        cell.attribute &= 0x70;
      }
    }
  }
  return cells;
}

// The DECSCUSR style for Ss, the Linux console's cursor size for cnorm and
// cvvis; 0 where the entry has no shapes.
int ExpectedStyle(CursorShapes shapes, CursorShape shape) {
  const bool underline = shape == CursorShape::kUnderline;
  switch (shapes) {
    case CursorShapes::kStyle:
      return underline ? 4 : 2;
    case CursorShapes::kVisibility:
      return underline ? 0 : 8;
    case CursorShapes::kNone:
      break;
  }
  return 0;
}

// For every kind of terminal: the model, fed every update, shows exactly the
// wanted cells (as its character set can show them) and cursor, and
// understood every byte: no raw control byte from a cell, no erase where
// erases would take the terminal's own colours, no SU where there is none,
// no byte 0x80-0x9F to an 8-bit terminal.
TEST(ScreenRendererTest, RandomUpdatesMakeEveryKindOfTerminalShowTheWantedFrame) {
  for (const TerminalCase& terminalCase : TerminalCases()) {
    SCOPED_TRACE(terminalCase.name);
    const TerminalCapabilities& capabilities = terminalCase.capabilities;
    const std::array<std::uint8_t, 256> shown = ShownCodes(capabilities.glyphs, terminalCase.model);
    RandomFrames random(20261222);
    ScreenRenderer renderer(capabilities);
    VtModel terminal = terminalCase.model;
    random.Scramble(terminal);
    Frame frame;
    for (int step = 0; step < 600; ++step) {
      const int scrolls = random.Step(frame);
      if (random.Below(50) == 0) {
        renderer.Invalidate();
        random.Scramble(terminal);
      }
      const std::string bytes = renderer.Render(frame, scrolls);
      terminal.Feed(bytes);
      ASSERT_TRUE(terminal.errors.empty()) << "step " << step << ": " << terminal.errors.front()
                                           << " in " << ::testing::PrintToString(bytes);
      ASSERT_TRUE(AsSeen(terminal.cells) == AsSeen(Shown(frame.cells, shown))) << "step " << step;
      EXPECT_EQ(terminal.regionTop, 1);
      EXPECT_EQ(terminal.regionBottom, 25);
      EXPECT_FALSE(terminal.synchronized);
      ASSERT_EQ(terminal.cursorVisible, frame.cursorShape != CursorShape::kHidden) << step;
      if (frame.cursorShape != CursorShape::kHidden) {
        ASSERT_EQ(terminal.row, frame.cursorRow) << "step " << step;
        ASSERT_EQ(terminal.column, frame.cursorColumn) << "step " << step;
        const CursorShapes shapes = capabilities.dialect.cursorShapes();
        const int expected = ExpectedStyle(shapes, frame.cursorShape);
        if (shapes == CursorShapes::kStyle) {
          ASSERT_EQ(terminal.cursorStyle, expected);
        } else if (shapes == CursorShapes::kVisibility &&
                   std::string_view(terminalCase.name) == "linux") {
          ASSERT_EQ(terminal.linuxCursor, expected);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quadrell
