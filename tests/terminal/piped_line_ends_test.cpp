/*
 * Checks that CR, LF and CR LF each come out as one CR, while other bytes, an escape sequence
 * included, pass unchanged.
 */
#include "terminal/piped_line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quadrell {
namespace {

TEST(PipedLineEnds, EveryLineEndIsOneReturn) {
  struct Case {
    std::vector<std::string> reads;
    std::string keys;
  };
  const Case cases[] = {
      {{"\n1\n120\n\n8\n"}, "\r1\r120\r\r8\r"},
      {{"a\r\nb\r\n"}, "a\rb\r"},
      {{"a\r", "\nb"}, "a\rb"},  // CR LF split between two reads
      {{"\r\r\n\n"}, "\r\r\r"},
      {{"\n\r"}, "\r\r"},
      {{"x\033[A\t"}, "x\033[A\t"},
  };
  for (const Case& c : cases) {
    // One object serves all reads of a case, so an LF opening a read can still pair with the CR
    // before it.
    PipedLineEnds lineEnds;
    std::string keys;
    for (const std::string& read : c.reads) {
      keys += lineEnds.Translate(read);
    }
    EXPECT_EQ(keys, c.keys) << ::testing::PrintToString(c.reads);
  }
}

}  // namespace
}  // namespace quadrell
