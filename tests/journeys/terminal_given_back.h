// What every journey that ends checks: the terminal as the program found it.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/tmux/tmux_terminal.h"

namespace quadrell {

inline void ExpectTerminalGivenBack(testing::TmuxTerminal& terminal) {
  EXPECT_EQ(terminal.TtyAfter(), terminal.TtyBefore());
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_TRUE(terminal.AutowrapOn());
}

}  // namespace quadrell
