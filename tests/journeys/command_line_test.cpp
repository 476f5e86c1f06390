// The built program's command line: the options answer and end without
// drawing anything, whatever the standard output is.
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

}  // namespace
}  // namespace quadrell
