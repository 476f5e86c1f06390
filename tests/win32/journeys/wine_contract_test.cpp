// The device contract on quadrell.exe under wine, in tmux, on the console
// host that does to wine's console what a user does to a console window.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/contract/contract.h"
#include "tests/win32/journeys/wine_driver.h"
#include "tests/win32/journeys/wine_programs.h"

namespace quadrell::testing {
namespace {

class WineContract : public ::testing::TestWithParam<ContractRow> {};

TEST_P(WineContract, Holds) {
  if (WindowsProgram().empty() || WineConsoleHost().empty()) {
    GTEST_SKIP() << "QUADRELL_WINDOWS_PROGRAM and QUADRELL_WINE_CONSOLE_HOST name no programs "
                    "(run make test-windows)";
  }
  WineDriver driver(WindowsProgram(), WineConsoleHost());
  if (const std::string why = driver.CannotPlay(GetParam()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(PlayContractRow(driver, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Wine, WineContract, ::testing::ValuesIn(ContractTable()), ContractRowName);

}  // namespace
}  // namespace quadrell::testing
