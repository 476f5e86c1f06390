// The device contract on the window: the whole program on the window
// device over SDL's offscreen driver (see window_driver.h).
#include <gtest/gtest.h>

#include "tests/sdl/window_driver.h"
#include "tests/support/contract/contract.h"

namespace quadrell::test {
namespace {

class WindowContract : public ::testing::TestWithParam<testing::ContractRow> {};

TEST_P(WindowContract, Holds) {
  WindowDriver driver;
  if (const std::string why = driver.CannotPlay(GetParam()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(testing::PlayContractRow(driver, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Window, WindowContract, ::testing::ValuesIn(testing::ContractTable()),
                         testing::ContractRowName);

}  // namespace
}  // namespace quadrell::test
