// The terminal console in a terminal we did not write: the console driver
// runs in tmux, and what tmux shows is compared with hand-written maps.
#include <csignal>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/maps/screen_map.h"
#include "tests/support/tmux/tmux_terminal.h"

namespace quadrell {
namespace {

using testing::LoadMap;
using testing::ParseMap;
using testing::SameScreen;
using testing::TerminalScreen;
using testing::TmuxTerminal;

constexpr const char* kDriver = QUADRELL_CONSOLE_DRIVER;

::testing::AssertionResult Shows(const TerminalScreen& screen, const testing::ScreenMap& expected) {
  // Map is given the expected map because a blank on the terminal does not reveal its foreground,
  // so a blank whose background agrees takes over the expected colour letter and does not count as
  // a difference.
  return SameScreen(expected, screen.Map(expected));
}

// Runs the driver's picture through tmux, checks the screen at the entry, then edits an entry with
// real keys and checks the screen left after a normal end.
TEST(RealTerminal, PictureAndTypedKeysArriveAsTheModelHasThem) {
  TmuxTerminal terminal({kDriver, "screen"});
  const TerminalScreen atEntry = terminal.WaitFor("Type here:");
  EXPECT_TRUE(Shows(atEntry, LoadMap("terminal_picture.map")));
  EXPECT_TRUE(terminal.CursorVisible());

  // Row 13: foregrounds 0-15 on black, bright white on backgrounds 0-7,
  // blinking yellow on blue, blinking black on grey.
  std::vector<std::uint8_t> palette;
  for (int foreground = 0; foreground < 16; ++foreground) {
    palette.push_back(static_cast<std::uint8_t>(foreground));
  }
  for (int background = 0; background < 8; ++background) {
    // An attribute holds the background above the foreground's four bits: background 1 under
    // bright white is 1 << 4 | 15 = 0x1F.
    palette.push_back(static_cast<std::uint8_t>(background << 4 | 15));
  }
  // The top bit is blinking: 0x9E is 0x80 + (1 << 4) + 14, and 0xF0 is 0x80 + (7 << 4) + 0. The
  // driver asks for these as foregrounds 16 + 14 and 16 + 0.
  palette.push_back(0x9E);
  palette.push_back(0xF0);
  // Cells count from 0, so index 12 is row 13. The driver draws the palette on row 14, and the
  // line end of its footer moves it up one row.
  for (std::size_t column = 0; column < palette.size(); ++column) {
    EXPECT_EQ(atEntry.cells[12][column].attribute(), palette[column]) << "column " << column + 1;
  }

  terminal.Type("zz");
  terminal.WaitFor("Type here: zz");
  terminal.Press("Escape");  // alone: after the pause it erases the entry
  // The next letters must wait for the erasure: a letter close behind the Escape byte could be
  // read together with it as one key, as terminals send Alt with a letter.
  terminal.WaitUntil([](const TerminalScreen& s) { return !s.Contains("zz"); }, "zz erased");
  terminal.Type("abc");
  // Edits inside the entry and not only at its end, then types a character that takes two bytes in
  // UTF-8. The driver prints the text it got and its codes, so the second map shows what arrived.
  terminal.Press("Left");
  terminal.Press("BSpace");
  terminal.Type("é");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_TRUE(Shows(terminal.WaitUntilStill(), LoadMap("terminal_picture_typed.map")));
}

// One way for the driver to end, with the state it must leave behind. The cursor is a row and
// column counted from 1.
struct Ending {
  const char* name;
  const char* mode;
  const char* shownAtEntry;
  std::function<int(TmuxTerminal&)> end;  // returns the exit status
  int status;
  std::pair<int, int> cursor;  // where the program's cursor was
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class EndingTest : public ::testing::TestWithParam<Ending> {};

// Each ending must hand back the same terminal settings, a visible cursor and automatic wrapping.
// The end function returns only with the exit status, so the checks after it see the terminal once
// the program is gone.
TEST_P(EndingTest, GivesTheTerminalBackAsItWas) {
  const Ending& ending = GetParam();
  TmuxTerminal terminal({kDriver, ending.mode});
  terminal.WaitFor(ending.shownAtEntry);
  EXPECT_EQ(ending.end(terminal), ending.status);
  EXPECT_EQ(terminal.TtyAfter(), terminal.TtyBefore());
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_TRUE(terminal.AutowrapOn());
  EXPECT_EQ(terminal.Capture().cursor, ending.cursor);
}

// Keys typed during the pause before the wait are dropped, so the key is
// typed until it is taken.
int AnyKeyAfterThePrompt(TmuxTerminal& terminal) {
  terminal.WaitFor("Hit any key to return to system");
  return terminal.TypeUntilExit("x");
}

INSTANTIATE_TEST_SUITE_P(RealTerminal, EndingTest,
                         ::testing::Values(Ending{"Enter",
                                                  "screen",
                                                  "Type here:",
                                                  [](TmuxTerminal& t) {
                                                    // The driver's last line is written on row 19, and
                                                    // its line end puts the cursor at row 20, column 1.
                                                    t.Press("Enter");
                                                    return t.WaitForExit();
                                                  },
                                                  0,
                                                  {20, 1}},
                                           Ending{"Sigterm",
                                                  "screen",
                                                  "Type here:",
                                                  [](TmuxTerminal& t) {
                                                    // Status 143 is 128 + 15, the number of SIGTERM. The
                                                    // cursor is still at the entry: "Type here: " fills
                                                    // columns 1-11 of row 16, which leaves column 12.
                                                    t.Signal(SIGTERM);
                                                    return t.WaitForExit();
                                                  },
                                                  143,
                                                  {16, 12}},
                                           Ending{"FatalStop",
                                                  "fatal",
                                                  "Value:",
                                                  [](TmuxTerminal& t) {
                                                    // Any entry will do, since the driver throws the
                                                    // fatal stop as soon as the entry returns.
                                                    t.Type("1");
                                                    t.Press("Enter");
                                                    return AnyKeyAfterThePrompt(t);
                                                  },
                                                  255,
                                                  {9, 1}},
                                           Ending{"Break",
                                                  "screen",
                                                  "Type here:",
                                                  [](TmuxTerminal& t) {
                                                    // Status 130 is 128 + 2, the number of SIGINT.
                                                    // Unlike SIGTERM, a break shows the prompt and waits
                                                    // for a key before the program ends.
                                                    t.Press("C-c");
                                                    return AnyKeyAfterThePrompt(t);
                                                  },
                                                  130,
                                                  {18, 1}}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST(RealTerminal, ASuspendGivesTheTerminalBackAndContinuingPaintsTheScreenAgain) {
  TmuxTerminal terminal({kDriver, "screen"});
  terminal.WaitFor("Type here:");
  terminal.Signal(SIGTSTP);
  // The stopped program has not exited, so its current settings are polled. Writing to the pane
  // before they are back could mix with the program's own last output.
  terminal.WaitUntil(
      [&](const TerminalScreen&) { return terminal.TtyNow() == terminal.TtyBefore(); },
      "the terminal's settings given back");
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_TRUE(terminal.AutowrapOn());

  // Resets the colours, homes the cursor and clears the screen. With the old picture gone, "Type
  // here:" can only be found again once the program has repainted it.
  terminal.WriteToPane("\033[0m\033[H\033[2Jshell$ ");  // the shell's use of the screen meanwhile
  terminal.WaitFor("shell$");
  terminal.Signal(SIGCONT);
  EXPECT_TRUE(Shows(terminal.WaitFor("Type here:"), LoadMap("terminal_picture.map")));
  // Continuing must also put the program's own terminal settings back in force; the ENTER that
  // follows shows that the entry still takes keys.
  EXPECT_NE(terminal.TtyNow(), terminal.TtyBefore());
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_EQ(terminal.TtyAfter(), terminal.TtyBefore());
}

TEST(RealTerminal, TooSmallATerminalShowsANoticeUntilAResizeMakesItFit) {
  TmuxTerminal terminal({kDriver, "screen"}, 80, 24);
  std::string notice = "glyphs:\n";
  notice += "QUADRELL needs a terminal of 80 columns by 25 rows; this one is 80 by 24.\n";
  // The newlines add 24 empty rows below the notice, which makes the 25 rows of a full map
  // although the terminal has only 24.
  notice += std::string(24, '\n') + "colours:\n";
  for (int row = 0; row < kScreenRows; ++row) {
    notice += std::string(kScreenColumns, '*') + "\n";
  }
  EXPECT_TRUE(Shows(terminal.WaitFor("QUADRELL needs"), ParseMap(notice)));

  // 80 by 25 is the smallest size that fits. No key is pressed, so the resize alone must bring up
  // the picture.
  terminal.Resize(80, 25);
  EXPECT_TRUE(Shows(terminal.WaitFor("Type here:"), LoadMap("terminal_picture.map")));
}

}  // namespace
}  // namespace quadrell
