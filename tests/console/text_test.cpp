/*
 * Pins upper-casing to plain letters, with bytes 0x82 and 0xE9 passing through unchanged, and
 * covers empty strings when taking a left part or comparing texts.
 */
#include "console/text.h"

#include <gtest/gtest.h>

namespace quadrell {
namespace {

TEST(TextFunctions, UpperLeftAndSame) {
  EXPECT_EQ(UpperCase("m12y\x82z"), "M12Y\x82Z");
  EXPECT_EQ(UpperCase('e'), 'E');
  EXPECT_EQ(UpperCase('\xE9'), '\xE9');
  EXPECT_EQ(LeftPart("menu", 1), "m");
  EXPECT_EQ(LeftPart("", 1), "");
  EXPECT_EQ(LeftPart("abc", 0), "");
  EXPECT_TRUE(SameText("M", "M"));
  EXPECT_FALSE(SameText("", "M"));
  EXPECT_TRUE(SameText("", ""));
  EXPECT_FALSE(SameText("M", "MM"));
}

}  // namespace
}  // namespace quadrell
