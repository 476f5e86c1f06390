#include "console/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quadrell {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeNotice, SaysWhatIsNeededAndWhatThereIsInTheRowsThereAre) {
  struct Case {
    ConsoleSize size;
    Lines lines;
  };
  const Case cases[] = {
      {{79, 25}, {"QUADRELL needs a terminal of 80 columns by 25 rows; this one is 79 by 25."}},
      {{40, 10}, {"QUADRELL needs a terminal of 80 columns", "by 25 rows; this one is 40 by 10."}},
      {{20, 4},
       {"QUADRELL needs a", "terminal of 80", "columns by 25 rows;", "this one is 20 by 4."}},
      // Too few rows for the sentence: the shorter forms.
      {{20, 3}, {"QUADRELL needs 80 x", "25; this terminal is", "20 x 3."}},
      {{30, 2}, {"QUADRELL needs 80 x 25; this", "terminal is 30 x 2."}},
      {{20, 1}, {"Needs 80x25; is 20x1"}},
      {{60, 1}, {"QUADRELL needs 80 x 25; this terminal is 60 x 1."}},
      // Narrower than any form: cut, never wider than the window.
      {{8, 2}, {"Needs", "80x25;"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeNoticeLines(c.size), c.lines) << c.size.columns << "x" << c.size.rows;
  }
}

}  // namespace
}  // namespace quadrell
