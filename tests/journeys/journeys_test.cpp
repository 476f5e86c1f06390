// Whole journeys through the built program in a real terminal: what the
// user sees, from the title screen to the end.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/maps/screen_map.h"
#include "tests/support/tmux/tmux_terminal.h"

namespace quadrell {
namespace {

using testing::LoadMap;
using testing::SameScreen;
using testing::TerminalScreen;
using testing::TmuxTerminal;

class Journey : public ::testing::Test {
 protected:
  TmuxTerminal terminal{{QUADRELL_PROGRAM}};

  ::testing::AssertionResult Shows(const std::string& name) { return terminal.Shows(name); }

  // Types at the entry that waits, then ENTER.
  void Enter(const std::string& typed = "") {
    if (!typed.empty()) {
      terminal.Type(typed);
    }
    terminal.Press("Enter");
  }

  void ToMenu() {
    terminal.WaitFor("Press <ENTER> to continue.");
    Enter();
    ASSERT_TRUE(Shows("main_menu.map"));
  }

  // The ending drops keys typed during its brief pause; the key that ends
  // the run is pressed after it.
  void PressAKeyAfterThePause(const char* key) {
    terminal.WaitFor("Hit any key to return to system");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    terminal.Press(key);
  }

  void EndsWith(int status) {
    EXPECT_EQ(terminal.WaitForExit(), status);
    EXPECT_EQ(terminal.TtyAfter(), terminal.TtyBefore());
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_TRUE(terminal.AutowrapOn());
  }
};

TEST_F(Journey, TitleScreenMenuAndOption8) {
  EXPECT_TRUE(Shows("title_screen.map"));
  Enter("thrown away");
  EXPECT_TRUE(Shows("main_menu.map"));
  Enter("8");
  EndsWith(0);
  // A blank blue screen with the cursor at the top left stays behind.
  testing::ScreenMap blankBlue;
  blankBlue.glyphs.fill(std::u32string(80, U' '));
  blankBlue.colours.fill(std::string(80, 'B'));
  blankBlue.cursor = std::pair(1, 1);
  EXPECT_TRUE(SameScreen(blankBlue, terminal.Capture().Map(blankBlue)));
}

TEST_F(Journey, TheSelectionIsANumberAndAnythingElseIsRefused) {
  ToMenu();
  for (const char* three : {"3.0", "03"}) {
    Enter(three);
    terminal.WaitFor("RMS FROM PEAK");
    Enter("m");
    ASSERT_TRUE(Shows("main_menu.map")) << three;
  }
  for (const char* invalid : {"9", "0", "-1", "2.5", ""}) {
    Enter(invalid);
    EXPECT_TRUE(Shows("invalid_selection.map")) << "'" << invalid << "'";
    Enter("whatever");
    ASSERT_TRUE(Shows("main_menu.map")) << invalid;
  }
  Enter("1,2");
  const TerminalScreen redo = terminal.WaitFor("Redo from start");
  EXPECT_EQ(redo.Row(20).substr(0, 15), "Redo from start");
  Enter("8");
  EndsWith(0);
}

TEST_F(Journey, ANumberBeyondTheDoubleRangeEndsWithOverflow) {
  ToMenu();
  Enter("1E309");
  const TerminalScreen stop = terminal.WaitFor("Hit any key to return to system");
  EXPECT_EQ(stop.Row(19).substr(0, 26), "Overflow in menu selection");
  EXPECT_EQ(stop.Row(21).substr(0, 31), "Hit any key to return to system");
  EXPECT_TRUE(stop.Contains("(8) Exit this program."));  // nothing is cleared
  PressAKeyAfterThePause("x");
  EndsWith(255);
  EXPECT_TRUE(terminal.Capture().Contains("Overflow in menu selection"));
}

TEST_F(Journey, AWrongTypeSuffixEndsWithTypeMismatch) {
  ToMenu();
  Enter("1.5%");
  EXPECT_TRUE(terminal.WaitFor("Hit any key").Contains("Type mismatch in menu selection"));
  PressAKeyAfterThePause("Enter");
  EndsWith(255);
}

TEST_F(Journey, EveryCalculationFromTheMenuAndBack) {
  ToMenu();
  // 1: a refusal first, then the result.
  Enter("1");
  Enter("-5");
  terminal.WaitFor("Must be a positive value.");
  Enter();
  Enter("120");
  EXPECT_TRUE(Shows("peak_from_rms_result.map"));
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));

  // 2: a wrong answer to the question, then No.
  Enter("2");
  Enter("100");
  Enter("x");
  terminal.WaitFor("Your answer must be  <Y> or <N>.");
  Enter();
  Enter("n");
  EXPECT_TRUE(terminal.WaitFor("PEAK=").Contains(" 127.26 "));
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));

  // 3: M at the field.
  Enter("3");
  terminal.WaitFor("RMS FROM PEAK");
  Enter("M");
  ASSERT_TRUE(Shows("main_menu.map"));

  // 4: Yes halves the result.
  Enter("4");
  Enter("9");
  Enter("y");
  EXPECT_EQ(terminal.WaitFor("RMS=").Row(15).substr(33, 12), "  5         ");
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));

  // 5: the whole result screen.
  Enter("5");
  Enter("100");
  Enter("yes");
  EXPECT_TRUE(Shows("dc_average_from_peak_result.map"));
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));

  // 6: zero refused, then M at the question.
  Enter("6");
  Enter("0");
  terminal.WaitFor("Can't be 0.");
  Enter();
  Enter("100");
  terminal.WaitFor("(Y/N)");
  Enter("maybe");
  ASSERT_TRUE(Shows("main_menu.map"));

  // 7: the ripple frequency, then M at the last field.
  Enter("7");
  Enter("60");
  Enter("2");
  Enter("1");
  EXPECT_TRUE(Shows("ripple_result.map"));
  Enter();
  ASSERT_TRUE(Shows("main_menu.map"));
  Enter("7");
  Enter("60");
  Enter("2");
  terminal.WaitFor("Number of phases=");
  Enter("m");
  ASSERT_TRUE(Shows("main_menu.map"));

  Enter("8");
  EndsWith(0);
}

}  // namespace
}  // namespace quadrell
