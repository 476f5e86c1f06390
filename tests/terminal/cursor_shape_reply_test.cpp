/*
 * Feeds CursorShapeReply the bytes a terminal might send and checks that its answer about the
 * cursor shape is taken out while typed keys pass through. Expect arms the filter, Filter handles
 * one read at a time, Release gives back what is still held, and restore() builds the sequence
 * from the answer.
 */
#include "terminal/cursor_shape_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quadrell {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> reads;
  std::string keys;     // passed on, after a pause releases anything held
  std::string restore;  // the sequence that gives the shape back
};

TEST(CursorShapeReply, TakesTheAnswerOutOfTheKeysInAnySplit) {
  const Case cases[] = {
      {"answer alone", {"\033P1$r2 q\033\\"}, "", "\033[2 q"},
      {"split, with keys around", {"a\033P1$", "r4 q\033", "\\b"}, "ab", "\033[4 q"},
      {"shape left out", {"\033P1$r q\033\\"}, "", "\033[ q"},
      {"terminal cannot say", {"\033P0$r\033\\x"}, "x", ""},
      {"arrow key", {"\033[A"}, "\033[A", ""},
      {"Esc just before the answer", {"\033", "\033P1$r1 q\033\\"}, "\033", "\033[1 q"},
      {"lone Esc", {"\033"}, "\033", ""},
      {"Alt-P is not the answer", {"\033Px"}, "\033Px", ""},
      {"a second answer is keys",
       {"\033P1$r2 q\033\\", "\033P1$r3 q\033\\"},
       "\033P1$r3 q\033\\",
       "\033[2 q"},
      {"runaway string",
       {"\033P1$r" + std::string(40, '5')},
       "\033P1$r" + std::string(40, '5'),
       ""},
  };
  for (const Case& c : cases) {
    CursorShapeReply reply;
    reply.Expect();
    std::string keys;
    for (const std::string& read : c.reads) {
      keys += reply.Filter(read);
    }
    // A lone Esc might begin an answer, so Filter holds it; without this call that key would be
    // missing.
    keys += reply.Release();
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_EQ(reply.restore(), c.restore) << c.name;
  }
}

TEST(CursorShapeReply, HoldsOnlyWhatMayBeginTheAnswerAndNothingWhenNotAsked) {
  CursorShapeReply reply;
  // Before Expect even a complete answer passes through unchanged.
  EXPECT_EQ(reply.Filter("\033P1$r2 q\033\\"), "\033P1$r2 q\033\\");
  reply.Expect();
  // ESC P 1 may begin the answer and is held, while "ab" goes on at once.
  EXPECT_EQ(reply.Filter("ab\033P1"), "ab");
  EXPECT_TRUE(reply.Holding());
  EXPECT_EQ(reply.Filter("$r0 q\033\\"), "");
  EXPECT_FALSE(reply.Holding());
  EXPECT_TRUE(reply.answered());
  EXPECT_FALSE(reply.expecting());
}

}  // namespace
}  // namespace quadrell
