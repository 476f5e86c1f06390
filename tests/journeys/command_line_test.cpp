// The built program's command line: the options answer and end without
// drawing anything, whatever the standard output is.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/tmux/run_program.h"

namespace quadrell {
namespace {

using testing::RunProgram;

TEST(CommandLine, OptionsAnswerWithoutAControlSequence) {
  struct Case {
    const char* argument;
    int status;
    const char* starts;
  };
  const Case cases[] = {
      {"--help", 0, "usage: quadrell [--help | --version]\n"},
      {"--version", 0, "quadrell "},
      {"-x", 2, "quadrell: unexpected argument '-x'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const auto outcome = RunProgram({QUADRELL_PROGRAM, c.argument});
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(outcome.output.starts_with(c.starts)) << outcome.output;
    EXPECT_EQ(outcome.output.find('\x1b'), std::string::npos);
  }
}

// A keyboard or a screen that cannot be used ends the run with a line that
// names what went wrong, not with a hang-up that did not happen.
TEST(CommandLine, AnUnusableKeyboardOrScreenIsNamedForWhatItIs) {
  struct Case {
    const char* redirection;
    int status;
    const char* line;
  };
  const Case cases[] = {
      {"</dev/null >/dev/full", 1, "quadrell: cannot write the screen: No space left on device\n"},
      {"0>/dev/null", 1, "quadrell: cannot read standard input: Bad file descriptor\n"},
      {"</", 1, "quadrell: cannot read standard input: Is a directory\n"},
      {"</dev/null >/dev/null", 1, "quadrell: standard input ended\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redirection);
    // Standard output, where the case does not redirect it, is thrown away
    // with the screen; standard error is what the outcome holds.
    const auto outcome = RunProgram(
        {"sh", "-c", std::string("exec \"$0\" >/dev/null ") + c.redirection, QUADRELL_PROGRAM});
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.output, c.line);
  }
}

}  // namespace
}  // namespace quadrell
