#include "terminal/forgetful_memory.h"

#include <gtest/gtest.h>

namespace quadrell {
namespace {

struct Counts {
  int weighed = 0;
};

TEST(ForgetfulMemoryTest, ACopyStartsEmptyAndNeitherSharesTheOthersMemory) {
  ForgetfulMemory<Counts> original;
  original->weighed = 7;

  ForgetfulMemory<Counts> copy(original);
  EXPECT_EQ(copy->weighed, 0);
  copy->weighed = 3;
  EXPECT_EQ(original->weighed, 7);

  copy = original;
  EXPECT_EQ(copy->weighed, 0);
  EXPECT_EQ(original->weighed, 7);

  ForgetfulMemory<Counts> moved(std::move(original));
  EXPECT_EQ(moved->weighed, 7);
}

}  // namespace
}  // namespace quadrell
