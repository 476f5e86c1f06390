/*
 * Checks that a ForgetfulMemory copy leaves the contents behind while a move carries them over,
 * and that a plain table starts zeroed.
 */
#include "terminal/forgetful_memory.h"

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace quadrell {
namespace {

struct Counts {
  // This initializer keeps Counts from being trivially default constructible, unlike Table.
  int weighed = 0;
};

TEST(ForgetfulMemoryTest, ACopyStartsEmptyAndNeitherSharesTheOthersMemory) {
  ForgetfulMemory<Counts> original;
  original->weighed = 7;

  ForgetfulMemory<Counts> copy(original);
  EXPECT_EQ(copy->weighed, 0);
  copy->weighed = 3;
  EXPECT_EQ(original->weighed, 7);

  // The target holds 3 here, so reading 0 afterwards rules out both a kept 3 and a copied 7.
  copy = original;
  EXPECT_EQ(copy->weighed, 0);
  EXPECT_EQ(original->weighed, 7);

  // Comes last because the checks above still read the original.
  ForgetfulMemory<Counts> moved(std::move(original));
  EXPECT_EQ(moved->weighed, 7);
}

// A plain table, made as calloc gives it.
struct Table {
  std::array<short, 5000> lengths;
};

TEST(ForgetfulMemoryTest, APlainTableIsMadeAllZero) {
  const ForgetfulMemory<Table> table;
  EXPECT_TRUE(std::all_of(table->lengths.begin(), table->lengths.end(),
                          [](short length) { return length == 0; }));
}

}  // namespace
}  // namespace quadrell
