// Whole journeys through quadrell.exe under wine, whose console draws on the
// terminal it runs in and turns the terminal's keys into key events: the
// same tmux harness and the same hand-written maps as the journeys of the
// POSIX program. `make test-windows` names the program in
// QUADRELL_WINDOWS_PROGRAM.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/maps/screen_map.h"
#include "tests/support/tmux/run_program.h"
#include "tests/support/tmux/tmux_terminal.h"
#include "tests/win32/journeys/wine_programs.h"

namespace quadrell {
namespace {

using testing::LoadMap;
using testing::SameScreen;
using testing::ScreenMap;
using testing::TerminalScreen;
using testing::TmuxTerminal;
using testing::WindowsProgram;

// Wine's console sends the colours of the console's default attribute,
// light grey on black, as the terminal's default colours.
TerminalScreen InConsoleColours(TerminalScreen screen) {
  for (auto& row : screen.cells) {
    for (testing::TerminalCell& cell : row) {
      cell.foreground = cell.foreground.value_or(7);
      cell.background = cell.background.value_or(0);
    }
  }
  return screen;
}

class WineJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    if (WindowsProgram().empty()) {
      GTEST_SKIP() << "QUADRELL_WINDOWS_PROGRAM names no program (run make test-windows)";
    }
    terminal_.emplace(std::vector<std::string>{"wine", WindowsProgram()});
  }

  TmuxTerminal& terminal() { return *terminal_; }

  ::testing::AssertionResult Shows(const std::string& name) {
    const ScreenMap expected = LoadMap(name);
    const auto matches = [&](const TerminalScreen& screen) {
      return static_cast<bool>(SameScreen(expected, InConsoleColours(screen).Map(expected)));
    };
    TerminalScreen screen;
    try {
      screen = terminal().WaitUntil(matches, name);
    } catch (const std::runtime_error&) {
      screen = terminal().Capture();
    }
    return SameScreen(expected, InConsoleColours(screen).Map(expected));
  }

  void Enter(const std::string& typed = "") {
    if (!typed.empty()) {
      terminal().Type(typed);
    }
    terminal().Press("Enter");
  }

  std::optional<TmuxTerminal> terminal_;
};

TEST_F(WineJourney, TitleScreenMenuOption1AndOption8) {
  EXPECT_TRUE(Shows("title_screen.map"));
  Enter("thrown away");
  ASSERT_TRUE(Shows("main_menu.map"));
  Enter("1");
  Enter("-5");
  EXPECT_TRUE(Shows("peak_from_rms_negative.map"));
  Enter();
  Enter("120");
  EXPECT_TRUE(Shows("peak_from_rms_result.map"));
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));
  Enter("7");
  Enter("60");
  Enter("2");
  Enter("1");
  EXPECT_TRUE(Shows("ripple_result.map"));
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));
  Enter("8");
  EXPECT_EQ(terminal().WaitForExit(), 0);
}

TEST_F(WineJourney, ANumberBeyondTheDoubleRangeEndsWithTheFatalStop) {
  terminal().WaitFor("Press <ENTER> to continue.");
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));
  Enter("1E309");
  const TerminalScreen stop = terminal().WaitFor("Hit any key to return to system");
  EXPECT_EQ(stop.Row(19).substr(0, 26), "Overflow in menu selection");
  EXPECT_TRUE(stop.Contains("(8) Exit this program."));  // nothing is cleared
  // Keys typed during the ending's brief pause are dropped.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  terminal().Press("x");
  EXPECT_EQ(terminal().WaitForExit(), 255);
}

TEST_F(WineJourney, CtrlCAtAnEntryIsABreak) {
  terminal().WaitFor("Press <ENTER> to continue.");
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));
  terminal().Type("12");
  terminal().Press("C-c");
  terminal().WaitFor("12*Break*");
  terminal().WaitFor("Hit any key to return to system");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  terminal().Press("Enter");
  EXPECT_EQ(terminal().WaitForExit(), 130);
}

// The options answer on standard output and end, as the POSIX program's do;
// the help speaks of the console window.
TEST(WineCommandLine, OptionsAnswerWithoutTheConsole) {
  if (WindowsProgram().empty()) {
    GTEST_SKIP() << "QUADRELL_WINDOWS_PROGRAM names no program (run make test-windows)";
  }
  const auto help = testing::RunProgram({"wine", WindowsProgram(), "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("console window"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("quadrell.txt"), std::string::npos) << help.output;
  const auto version = testing::RunProgram({"wine", WindowsProgram(), "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.output.starts_with("quadrell ")) << version.output;
  const auto wrong = testing::RunProgram({"wine", WindowsProgram(), "-x"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_TRUE(wrong.output.starts_with("quadrell: unexpected argument '-x'")) << wrong.output;
}

}  // namespace
}  // namespace quadrell
