// The harness reads colours back from tmux's own escape sequences; these are
// checked here apart from any renderer, so that a fault in one cannot hide a
// fault in the other.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/tmux/terminal_capture.h"

namespace quadrell {
namespace {

using testing::ParseCapture;

TEST(CaptureParse, SgrColoursBecomeTextAttributes) {
  struct Case {
    const char* sgr;
    std::optional<std::uint8_t> attribute;
  };
  const Case cases[] = {
      {"\033[30m\033[46m", 0x30},
      {"\033[97m\033[44m", 0x1F},
      {"\033[93;44m", 0x1E},
      {"\033[34m\033[46m", 0x31},
      {"\033[31;43m", 0x64},
      {"\033[5m\033[90m\033[47m", 0xF8},
      {"\033[38;5;12m\033[48;5;2m", 0x29},
      {"\033[37m", std::nullopt},
      // Bold on a dark foreground is its bright half, as with 8 colours.
      {"\033[1m\033[30;47m", 0x78},
      {"\033[1;37;44m\033[22m", 0x17},
      {"\033[30;47m\033[7m", std::nullopt},
      {"\033[30;105m", std::nullopt},
      {"\033[38;2;1;2;3m\033[40m", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string capture = std::string(c.sgr) + "x";
    EXPECT_EQ(ParseCapture(capture).cells[0][0].attribute(), c.attribute) << capture.substr(1);
  }
}

// A terminal without colours: the renditions as the letters of their legend.
TEST(CaptureParse, RenditionsWithoutColoursBecomeLetters) {
  const struct {
    const char* sgr;
    char letter;
  } cases[] = {
      {"", '.'},          {"\033[1m", 'b'},         {"\033[7m", 'r'},
      {"\033[7;1m", 'R'}, {"\033[4m", 'u'},         {"\033[1;4m", 'U'},
      {"\033[4;7m", '?'}, {"\033[7m\033[27m", '.'}, {"\033[31m\033[7m", '?'},
  };
  for (const auto& [sgr, letter] : cases) {
    const std::string capture = std::string(sgr) + "x";
    EXPECT_EQ(ParseCapture(capture).cells[0][0].RenditionLetter(), letter) << capture.substr(1);
  }
}

TEST(CaptureParse, ColoursCarryOverLinesAndMissingCellsAreDefaultBlanks) {
  const auto screen = ParseCapture("\033[97m\033[44mA\xE2\x95\x90\n \033[0mz\n\n");
  EXPECT_EQ(screen.cells[0][0].glyph, U'A');
  EXPECT_EQ(screen.cells[0][1].glyph, U'\u2550');
  EXPECT_EQ(screen.cells[0][1].attribute(), 0x1F);
  EXPECT_EQ(screen.cells[0][2].attribute(), std::nullopt);  // beyond the line
  EXPECT_EQ(screen.cells[1][0].attribute(), 0x1F);
  EXPECT_EQ(screen.cells[1][1].attribute(), std::nullopt);
  EXPECT_EQ(screen.Row(2).substr(0, 3), " z ");
}

TEST(CaptureParse, ABlankIsComparedByItsBackgroundAlone) {
  testing::ScreenMap expected;
  expected.glyphs.fill(std::u32string(kScreenColumns, U' '));
  expected.colours.fill(std::string(kScreenColumns, 'k'));  // black on cyan
  expected.colours[0].replace(0, 4, "BkkB");                // B: bright white on blue
  // A blank in blue with the default foreground, one in cyan, one in red,
  // then a letter on blue without its foreground.
  const testing::ScreenMap map = ParseCapture("\033[44m \033[46m \033[41m \033[44mx").Map(expected);
  EXPECT_EQ(map.colours[0].substr(0, 4), "Bk??");
}

}  // namespace
}  // namespace quadrell
