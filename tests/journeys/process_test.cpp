// The program as a Unix process in a real terminal: started with a closed
// standard input, stopped and continued by the shell's job control, shown
// in a terminal too small for it, and fed its keys from a pipe. The
// terminal's modes are compared before and after every run.
#include <cstdlib>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/journeys/terminal_given_back.h"
#include "tests/support/tmux/run_program.h"
#include "tests/support/tmux/tmux_terminal.h"

namespace quadrell {
namespace {

using testing::TerminalScreen;
using testing::TmuxTerminal;

constexpr const char* kProgram = QUADRELL_PROGRAM;

void ToMenu(TmuxTerminal& terminal) {
  terminal.WaitFor("Press <ENTER> to continue.");
  terminal.Press("Enter");
  terminal.WaitFor("Make a selection from the MAIN MENU");
}

TEST(Process, WithStandardInputClosedTheRunEndsAsWhenTheKeysRunOut) {
  TmuxTerminal terminal({"/bin/sh", "-c", std::string("exec ") + kProgram + " <&-"});
  EXPECT_EQ(terminal.WaitForExit(), 1);
  terminal.WaitFor("quadrell: standard input e");  // where the title left the cursor
  ExpectTerminalGivenBack(terminal);
}

// Made in the test's own temporary folder, removed with it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quadrell-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

int ReadPid(const std::filesystem::path& file) {
  for (int tries = 0; tries < 2000; ++tries) {
    std::ifstream stream(file);
    int pid = 0;
    if (stream >> pid && pid > 0) {
      return pid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("the program's pid never came");
}

// In an interactive shell, as a user does it: stopped at a value field,
// continued in the background, the shell used meanwhile, then brought back.
TEST(Process, StoppedContinuedInTheBackgroundAndBroughtBackTheScreenReturnsByItself) {
  TemporaryFolder folder;
  const std::string pidFile = (folder.path() / "pid").string();
  TmuxTerminal terminal({"/bin/bash", "--norc", "--noprofile", "-i"});
  terminal.WaitFor("bash-");
  // The program keeps the pid of the shell that wrote it.
  terminal.Type("sh -c 'echo $$ > " + pidFile + "; exec " + kProgram + "'");
  terminal.Press("Enter");
  const int pid = ReadPid(pidFile);
  ToMenu(terminal);
  terminal.Type("1");
  terminal.Press("Enter");
  terminal.WaitFor("The RMS value (the number only)=");
  terminal.Type("42");
  terminal.WaitFor("=  42");

  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  terminal.WaitFor("Stopped");
  terminal.Type("bg");
  terminal.Press("Enter");
  terminal.Type("echo hi");
  terminal.Press("Enter");
  terminal.WaitFor("hi");
  terminal.Type("fg");
  terminal.Press("Enter");
  // No key is pressed: the screen comes back as it was, typed text included.
  terminal.WaitUntil(
      [](const TerminalScreen& s) {
        return s.Contains("=  42") && s.Contains("TALVERIN - QUADRELL") && !s.Contains("echo hi");
      },
      "the field with 42 and none of the shell's lines");
  EXPECT_TRUE(terminal.CursorVisible());

  terminal.Press("Enter");
  terminal.WaitFor("Press <ENTER> to return to the MAIN MENU.");
  terminal.Press("Enter");
  terminal.WaitFor("Make a selection from the MAIN MENU");
  terminal.Type("8");
  terminal.Press("Enter");
  // Typed only at the shell's prompt: keys that reach the program while it
  // gives the terminal back are dropped with its modes.
  terminal.WaitFor("bash-");
  terminal.Type("exit $?");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  ExpectTerminalGivenBack(terminal);
}

TEST(Process, ATerminalTooSmallShowsTheWholeNoticeAndHoldsTheKeys) {
  TmuxTerminal terminal({kProgram});
  ToMenu(terminal);
  terminal.Resize(40, 10);
  TerminalScreen notice = terminal.WaitFor("by 25 rows; this one is 40 by 10.");
  EXPECT_EQ(notice.Row(1).substr(0, 40), "QUADRELL needs a terminal of 80 columns ");
  terminal.Type("8");
  terminal.Press("Enter");
  notice = terminal.WaitUntilStill();
  EXPECT_TRUE(notice.Contains("by 25 rows; this one is 40 by 10.")) << "the keys acted";
  terminal.Resize(80, 25);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  ExpectTerminalGivenBack(terminal);
}

TEST(Process, KeysFromAScriptEndTheirEntriesWithLineFeeds) {
  const testing::ProgramOutcome outcome = testing::RunProgram(
      {"/bin/sh", "-c", std::string("printf '\\n1\\n120\\n\\n8\\n' | ") + kProgram});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.output.find("169.68"), std::string::npos);
}

}  // namespace
}  // namespace quadrell
