/*
 * Checks the strings that move the cursor and change colours, and the functions that predict their
 * lengths. Moves are played into a terminal model to see where they land, then a table pins the
 * exact spelling of typical ones. Lengths are compared with the real strings over whole ranges of
 * input, since a wrong length would mislead whoever chooses by cost.
 */
#include "terminal/terminal_sequences.h"

#include <gtest/gtest.h>

#include "tests/support/models/vt_model.h"

namespace quadrell {
namespace {

using testing::VtModel;

// The renderer picks its moves by their costs: every move must land where
// it should, and cost exactly what it says.
TEST(TerminalSequencesTest, EveryMoveLandsOnItsTargetAndCostsItsLength) {
  // The unknown position, the screen's edges and two inner cells. Eight starts with 2,000 targets
  // each make 16,000 moves.
  const std::optional<Position> starts[] = {std::nullopt,     Position{1, 1},  Position{1, 80},
                                            Position{24, 1},  Position{25, 1}, Position{25, 80},
                                            Position{12, 40}, Position{9, 10}};
  for (const std::optional<Position>& from : starts) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Position to{row, column};
        VtModel terminal;
        // For an unknown start the model stands at 7,7, which CursorMove is not told, so a move
        // that relied on a guessed position would miss.
        terminal.row = from ? from->row : 7;
        terminal.column = from ? from->column : 7;
        const std::string move = CursorMove(from, to);
        terminal.Feed(move);
        ASSERT_TRUE(terminal.errors.empty()) << ::testing::PrintToString(move);
        ASSERT_EQ((Position{terminal.row, terminal.column}), to) << ::testing::PrintToString(move);
        ASSERT_EQ(static_cast<int>(move.size()), CursorMoveLength(from, to))
            << ::testing::PrintToString(move);
      }
    }
  }
}

TEST(TerminalSequencesTest, MovesAreTheShortestSpelling) {
  struct Case {
    std::optional<Position> from;
    Position to;
    std::string move;
  };
  // Three backspaces (3 bytes) beat ESC[3D (4), but five lose to ESC[5D (4). Ties are pinned too:
  // from column 80 to 40, ESC[40G and ESC[40D both take 5 bytes, and the first is expected. Line
  // feeds are taken to keep the column, so three of them and a backspace lead from 5,9 to 8,8.
  const Case cases[] = {
      {std::nullopt, {1, 1}, "\x1b[H"},        {std::nullopt, {7, 1}, "\x1b[7H"},
      {std::nullopt, {7, 12}, "\x1b[7;12H"},   {Position{5, 9}, {5, 9}, ""},
      {Position{5, 9}, {5, 1}, "\r"},          {Position{5, 9}, {6, 1}, "\n\r"},
      {Position{5, 9}, {5, 6}, "\b\b\b"},      {Position{5, 60}, {5, 55}, "\x1b[5D"},
      {Position{5, 9}, {5, 10}, "\x1b[C"},     {Position{5, 9}, {5, 12}, "\x1b[3C"},
      {Position{5, 20}, {5, 2}, "\x1b[2G"},    {Position{5, 80}, {5, 40}, "\x1b[40G"},
      {Position{5, 9}, {4, 9}, "\x1b[A"},      {Position{5, 9}, {8, 8}, "\n\n\n\b"},
      {Position{20, 70}, {3, 5}, "\x1b[3;5H"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorMove(c.from, c.to), c.move);
  }
}

TEST(TerminalSequencesTest, ColourChangeLengthIsTheLengthOfTheChangeForEveryPair) {
  // -1 stands for an unknown current attribute. The counters are ints because a std::uint8_t would
  // wrap at 255 and never end the loop.
  for (int from = -1; from < 256; ++from) {
    const std::optional<std::uint8_t> current =
        from < 0 ? std::nullopt : std::optional<std::uint8_t>(static_cast<std::uint8_t>(from));
    for (int to = 0; to < 256; ++to) {
      const auto attribute = static_cast<std::uint8_t>(to);
      ASSERT_EQ(AttributeChangeLength(current, attribute),
                static_cast<int>(AttributeChange(current, attribute).size()))
          << from << " to " << to;
    }
  }
}

}  // namespace
}  // namespace quadrell
