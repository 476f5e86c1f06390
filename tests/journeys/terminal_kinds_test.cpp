// The program on terminals other than a plain xterm-like one: inside GNU
// screen, which has no background colour erase, and on terminals that
// cannot place the cursor at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/tmux/tmux_terminal.h"

namespace quadrell {
namespace {

namespace fs = std::filesystem;
using testing::TmuxTerminal;

// Every blank must carry its colours although screen fills erased cells
// with its default ones: the same hand-written maps as the direct journeys.
TEST(TerminalKinds, InsideGnuScreenTheScreensAreTheSame) {
  if (std::system("command -v screen >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU screen is not installed (scripts/need test installs it)";
  }
  const fs::path screenDir =
      fs::temp_directory_path() / ("quadrell-screen-" + std::to_string(getpid()));
  fs::create_directories(screenDir);
  fs::permissions(screenDir, fs::perms::owner_all);
  TmuxTerminal terminal({"env", "SCREENDIR=" + screenDir.string(), "screen", "-U", "-c",
                         "/dev/null", QUADRELL_PROGRAM});
  EXPECT_TRUE(terminal.Shows("title_screen.map"));
  terminal.Press("Enter");
  EXPECT_TRUE(terminal.Shows("main_menu.map"));
  terminal.Type("8");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  fs::remove_all(screenDir);
}

// TERM=dumb, TERM unset, a TERM that terminfo does not know, entries that
// print on paper or are generic, and TERMs that would act on the terminal
// if they were shown as they are: one line on standard error that names
// the entry and what it lacks, status 1, and the terminal left exactly as
// it was.
TEST(TerminalKinds, ATerminalThatCannotPlaceTheCursorIsLeftUntouched) {
  const std::string cut(64, 'x');
  const struct {
    std::string setting;  // shell words before the program
    std::string line;
  } cases[] = {
      {"TERM=dumb",
       "quadrell: the terminal entry \"dumb\" has no way to place the cursor (no cup)\n"},
      {"-u TERM", "quadrell: TERM is not set; a terminal that can place the cursor is needed\n"},
      {"TERM=no-such-terminal",
       "quadrell: the terminal \"no-such-terminal\" is not known to terminfo\n"},
      {"TERM=tty33",
       "quadrell: the terminal entry \"tty33\" is a hard-copy terminal (hc), which cannot place "
       "the cursor\n"},
      {"TERM=unknown",
       "quadrell: the terminal entry \"unknown\" is a generic line type (gn), which says nothing "
       "of placing the cursor\n"},
      {"TERM=\"$(printf '\\033[2J\\033]0;T\\007')\"",
       "quadrell: the terminal \"\\e[2J\\e]0;T\\x07\" is not known to terminfo\n"},
      {"TERM=$(printf 'x%.0s' $(seq 4000))",
       "quadrell: the terminal \"" + cut + "\"... is not known to terminfo\n"},
  };
  for (const auto& [setting, line] : cases) {
    SCOPED_TRACE(setting);
    const fs::path errors =
        fs::temp_directory_path() / ("quadrell-errors-" + std::to_string(getpid()));
    TmuxTerminal terminal(
        {"sh", "-c", "exec env " + setting + " " + QUADRELL_PROGRAM + " 2>" + errors.string()});
    EXPECT_EQ(terminal.WaitForExit(), 1);
    EXPECT_EQ(terminal.TtyAfter(), terminal.TtyBefore());
    std::ifstream file(errors);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), line);
    // Nothing reached the terminal: every row is as blank as it started.
    const testing::TerminalScreen screen = terminal.Capture();
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(screen.Row(row).find_first_not_of(' '), std::string::npos) << row;
    }
    fs::remove(errors);
  }
}

}  // namespace
}  // namespace quadrell
