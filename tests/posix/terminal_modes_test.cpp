// The settings' record: what is written when a setting is made, given back,
// and made again after a continue.
#include "posix/terminal_modes.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/posix/pseudo_terminal.h"

namespace quadrell {
namespace {

// A setting that pushes a state of the terminal's own (the keyboard
// protocol) is given back before it is made again, however the process was
// stopped; one made after the continue would otherwise stay behind.
TEST(TerminalModes, AContinueInTheForegroundGivesBackBeforeMakingAgain) {
  PseudoTerminal pty;
  Collector output(pty.master());
  const std::string keypadOn(60, 'k');  // longer than any fixed room
  {
    TerminalModes modes(pty.terminal());
    modes.Send("<push>", "<pop>");
    modes.Send(keypadOn, "<keypad off>");
    EXPECT_TRUE(modes.Continued());  // as after SIGSTOP: nothing was given back
    modes.Suspend();                 // as on SIGTSTP
    EXPECT_TRUE(modes.Continued());
  }
  EXPECT_EQ(output.Quiet(), "<push>" + keypadOn + "<keypad off><pop><push>" + keypadOn +
                                "<keypad off><pop><push>" + keypadOn + "<keypad off><pop>");
}

}  // namespace
}  // namespace quadrell
