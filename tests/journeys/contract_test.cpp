// The device contract on the terminal: the built program on a
// pseudo-terminal of its own, as a user's shell starts it.
#include "tests/support/contract/pty_driver.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/contract/contract.h"

namespace quadrell::testing {
namespace {

// QUADRELL_TERMINAL_PROGRAM plays the table on another build.
std::string Program() {
  const char* other = std::getenv("QUADRELL_TERMINAL_PROGRAM");
  return other != nullptr ? other : QUADRELL_PROGRAM;
}

class TerminalContract : public ::testing::TestWithParam<ContractRow> {};

TEST_P(TerminalContract, Holds) {
  PtyDriver driver({"env", "TERM=xterm-256color", Program()}, "quadrell");
  if (const std::string why = driver.CannotPlay(GetParam()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(PlayContractRow(driver, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalContract, ::testing::ValuesIn(ContractTable()),
                         ContractRowName);

}  // namespace
}  // namespace quadrell::testing
