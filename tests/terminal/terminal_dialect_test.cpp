#include "terminal/terminal_dialect.h"

#include <gtest/gtest.h>

#include "terminal/terminal_capabilities.h"
#include "tests/support/models/vt_model.h"
#include "tests/terminal/terminfo_entries.h"

namespace quadrell {
namespace {

using testing::VtModel;

TerminalDialect DialectOf(const TerminfoEntry& entry, const char* term) {
  return CapabilitiesOf(entry, {term, "", "UTF-8"}).dialect;
}

// Only home and the single moves: every place is still reachable.
TerminfoEntry HomeAndSingleMoves() {
  TerminfoEntry entry;
  entry.strings = {{"home", "\x1b[H"}, {"cud1", "\n"},     {"cuf1", "\x1b[C"},
                   {"cub1", "\b"},     {"cuu1", "\x1b[A"}, {"cr", "\r"}};
  return entry;
}

// The renderer picks its moves by their costs: on every entry, every move
// must land where it should, and cost exactly what it says.
TEST(TerminalDialectTest, EveryMoveLandsOnItsTargetAndCostsItsLength) {
  const struct {
    const char* name;
    TerminalDialect dialect;
  } dialects[] = {
      {"xterm-256color", DialectOf(testing::XtermEntry(), "xterm-256color")},
      {"linux", DialectOf(testing::LinuxEntry(), "linux")},
      {"screen", DialectOf(testing::ScreenEntry(), "screen")},
      {"vt100", DialectOf(testing::Vt100Entry(), "vt100")},
      {"home and single moves", DialectOf(HomeAndSingleMoves(), "x")},
  };
  const std::optional<Position> starts[] = {std::nullopt,     Position{1, 1},  Position{1, 80},
                                            Position{24, 1},  Position{25, 1}, Position{25, 80},
                                            Position{12, 40}, Position{9, 10}};
  for (const auto& [name, dialect] : dialects) {
    SCOPED_TRACE(name);
    for (const std::optional<Position>& from : starts) {
      for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
          const Position to{row, column};
          VtModel terminal;
          terminal.row = from ? from->row : 7;
          terminal.column = from ? from->column : 7;
          const std::string move = dialect.Move(from, to);
          terminal.Feed(move);
          ASSERT_TRUE(terminal.errors.empty()) << ::testing::PrintToString(move);
          ASSERT_EQ((Position{terminal.row, terminal.column}), to)
              << ::testing::PrintToString(move);
          ASSERT_EQ(static_cast<int>(move.size()), dialect.MoveLength(from, to))
              << ::testing::PrintToString(move);
        }
      }
    }
  }
}

TEST(TerminalDialectTest, MovesAreTheEntrysCheapest) {
  const TerminalDialect xterm = DialectOf(testing::XtermEntry(), "xterm-256color");
  const TerminalDialect vt100 = DialectOf(testing::Vt100Entry(), "vt100");
  struct Case {
    const TerminalDialect& dialect;
    std::optional<Position> from;
    Position to;
    std::string move;
  };
  const Case cases[] = {
      {xterm, std::nullopt, {1, 1}, "\x1b[H"},
      {xterm, std::nullopt, {7, 1}, "\x1b[7d\r"},  // vpa and cr beat cup
      {xterm, std::nullopt, {7, 12}, "\x1b[7;12H"},
      {xterm, Position{5, 9}, {5, 9}, ""},
      {xterm, Position{5, 9}, {5, 1}, "\r"},
      {xterm, Position{5, 9}, {6, 1}, "\n\r"},
      {xterm, Position{5, 9}, {5, 6}, "\b\b\b"},
      {xterm, Position{5, 60}, {5, 55}, "\x1b[5D"},
      {xterm, Position{5, 9}, {5, 10}, "\x1b[C"},
      {xterm, Position{5, 9}, {5, 12}, "\x1b[3C"},
      {xterm, Position{5, 20}, {5, 2}, "\x1b[2G"},
      {xterm, Position{5, 80}, {5, 40}, "\x1b[40G"},
      {xterm, Position{5, 9}, {4, 9}, "\x1b[A"},
      {xterm, Position{5, 9}, {8, 8}, "\n\n\n\b"},
      {xterm, Position{20, 70}, {3, 5}, "\x1b[3;5H"},
      // The VT100 has no hpa or vpa, and its padding is not needed (xon).
      {vt100, std::nullopt, {7, 1}, "\x1b[7;1H"},
      {vt100, Position{5, 80}, {5, 40}, "\x1b[40D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dialect.Move(c.from, c.to), c.move)
        << (c.from ? c.from->row : 0) << "," << (c.from ? c.from->column : 0) << " to " << c.to.row
        << "," << c.to.column;
  }
}

// Colours and renditions come from the entry's setaf, setab, sgr0 and its
// rendition strings: only what changes, or all of it when that is shorter.
TEST(TerminalDialectTest, AttributeChangesInEachDepth) {
  const TerminalDialect xterm = DialectOf(testing::XtermEntry(), "xterm-256color");
  const TerminalDialect linux = DialectOf(testing::LinuxEntry(), "linux");
  const TerminalDialect vt100 = DialectOf(testing::Vt100Entry(), "vt100");
  const TerminalDialect truecolour =
      CapabilitiesOf(testing::XtermEntry(), {"xterm-256color", "truecolor", "UTF-8"}).dialect;
  struct Case {
    const TerminalDialect& dialect;
    std::optional<std::uint8_t> from;
    std::uint8_t to;
    std::string change;
  };
  const Case cases[] = {
      {xterm, std::nullopt, 0x30, "\x1b(B\x1b[m\x1b[30m\x1b[46m"},
      {xterm, 0x30, 0x30, ""},
      {xterm, 0x1F, 0x1E, "\x1b[93m"},                      // the foreground only
      {xterm, 0x1E, 0x9E, "\x1b[5m"},                       // blink on
      {xterm, 0x9E, 0x1E, "\x1b(B\x1b[m\x1b[93m\x1b[44m"},  // blink off: all again
      {xterm, 0x1F, 0x08, "\x1b[90m\x1b[40m"},
      // Eight colours: bright as bold, which only a reset takes back.
      {linux, std::nullopt, 0x1F, "\x1b[m\x0f\x1b[1m\x1b[37m\x1b[44m"},
      {linux, 0x1F, 0x17, "\x1b[m\x0f\x1b[37m\x1b[44m"},
      {linux, 0x17, 0x1F, "\x1b[1m"},
      // No colours: cyan reversed, blue underlined, grey plain.
      {vt100, std::nullopt, 0x30, "\x1b[0;7m\x0f"},
      {vt100, 0x30, 0x1F, "\x1b[0;1;4m\x0f"},
      {vt100, 0x70, 0x07, ""},
      {truecolour, std::nullopt, 0x1F, "\x1b(B\x1b[m\x1b[38;2;255;255;255m\x1b[48;2;0;0;170m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.change));
    EXPECT_EQ(c.dialect.AttributeChange(c.from, c.to), c.change);
    EXPECT_EQ(c.dialect.AttributeChangeLength(c.from, c.to), static_cast<int>(c.change.size()));
  }
}

// Padding as the entry asks for it: none where the terminal has flow
// control, pad characters by the line's speed where it has not.
TEST(TerminalDialectTest, PaddingByTheEntrysRules) {
  TerminfoEntry slow = testing::Vt100Entry();
  slow.flags.erase("xon");
  TerminalEnvironment environment{"vt100", "", "UTF-8", 9600};
  const TerminalDialect padded = CapabilitiesOf(slow, environment).dialect;
  // cup's 5 ms are 5 characters at 9600 baud, which a move from home beats
  // when it is short.
  EXPECT_EQ(padded.Move(std::nullopt, Position{20, 60}), "\x1b[20;60H" + std::string(5, '\0'));
  EXPECT_EQ(padded.MoveLength(std::nullopt, Position{20, 60}), 13);
  EXPECT_EQ(padded.Move(std::nullopt, Position{3, 4}), "\x1b[H\n\n\x1b[3C");
  const TerminalDialect flowing = DialectOf(testing::Vt100Entry(), "vt100");
  EXPECT_EQ(flowing.Move(std::nullopt, Position{3, 4}), "\x1b[3;4H");
}

// The cursor's two shapes: by Ss where the entry has it, by cnorm and cvvis
// where those differ (the Linux console), not at all otherwise.
TEST(TerminalDialectTest, CursorShapesByWhatTheEntryHas) {
  const TerminalDialect xterm = DialectOf(testing::XtermEntry(), "xterm-256color");
  EXPECT_EQ(xterm.ShowCursor(CursorShape::kUnderline, false, false), "\x1b[?12l\x1b[?25h\x1b[4 q");
  EXPECT_EQ(xterm.ShowCursor(CursorShape::kHalfBlock, true, false), "\x1b[2 q");
  EXPECT_EQ(xterm.DefaultShape(), "\x1b[2 q");
  const TerminalDialect linux = DialectOf(testing::LinuxEntry(), "linux");
  EXPECT_EQ(linux.ShowCursor(CursorShape::kUnderline, false, false), "\x1b[?25h\x1b[?0c");
  EXPECT_EQ(linux.ShowCursor(CursorShape::kHalfBlock, true, false), "\x1b[?25h\x1b[?8c");
  EXPECT_EQ(linux.ShowCursor(CursorShape::kHalfBlock, true, true), "");
  const TerminalDialect vt100 = DialectOf(testing::Vt100Entry(), "vt100");
  EXPECT_FALSE(vt100.hidesCursor());
  EXPECT_EQ(vt100.ShowCursor(CursorShape::kHalfBlock, true, false), "");
}

}  // namespace
}  // namespace quadrell
