// The device contract on the memory device: the whole program on the one
// console, with keys, resizes and stops given as a device gives them.
#include "tests/support/contract/memory_driver.h"

#include <string>

#include <gtest/gtest.h>

#include "shell/program.h"
#include "tests/support/contract/contract.h"

namespace quadrell::testing {
namespace {

class MemoryContract : public ::testing::TestWithParam<ContractRow> {};

TEST_P(MemoryContract, Holds) {
  MemoryDriver driver(RunProgram);
  if (const std::string why = driver.CannotPlay(GetParam()); !why.empty()) {
    GTEST_SKIP() << why;
  }
  EXPECT_TRUE(PlayContractRow(driver, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Memory, MemoryContract, ::testing::ValuesIn(ContractTable()),
                         ContractRowName);

}  // namespace
}  // namespace quadrell::testing
