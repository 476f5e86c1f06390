// The title, the menu and a result under the entries of other terminals, each
// sent only its own words (tmux shows what they say): with 16 colours or more
// the screens are the usual ones; with 8 (the Linux console's entry, ansi,
// screen) the bright foregrounds come as bold, which such a terminal shows
// bright, so the screens are the same; without colours (xterm-mono, the VT100
// and VT220) the renditions keep the bars and fields, the panels and the
// background apart.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux/tmux_terminal.h"

namespace quadrell {
namespace {

using testing::TmuxTerminal;

struct Depth {
  const char* term;
  const char* suffix;  // of the maps
};

class ColourDepths : public ::testing::TestWithParam<Depth> {};

TEST_P(ColourDepths, TitleMenuAndResultStayReadable) {
  const Depth depth = GetParam();
  TmuxTerminal terminal({"env", std::string("TERM=") + depth.term, QUADRELL_PROGRAM});
  const auto map = [&](const char* name) { return std::string(name) + depth.suffix + ".map"; };
  EXPECT_TRUE(terminal.Shows(map("title_screen")));
  terminal.Press("Enter");
  EXPECT_TRUE(terminal.Shows(map("main_menu")));
  terminal.Type("1");
  terminal.Press("Enter");
  terminal.WaitFor("RMS");
  terminal.Type("120");
  terminal.Press("Enter");
  EXPECT_TRUE(terminal.Shows(map("peak_from_rms_result")));
  terminal.Press("Enter");
  terminal.Type("8");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_EQ(terminal.TtyAfter(), terminal.TtyBefore());
}

INSTANTIATE_TEST_SUITE_P(Entries, ColourDepths,
                         ::testing::Values(Depth{"linux", ""}, Depth{"xterm-mono", "_monochrome"},
                                           Depth{"vt100", "_monochrome"},
                                           Depth{"vt220", "_monochrome"}, Depth{"ansi", ""},
                                           Depth{"screen", ""}, Depth{"tmux-256color", ""},
                                           Depth{"rxvt-unicode-256color", ""},
                                           Depth{"st-256color", ""}),
                         [](const ::testing::TestParamInfo<Depth>& info) {
                           std::string name = info.param.term;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
}  // namespace quadrell
