// The main loop on the memory console: which selection runs which option,
// and how a pass and the run end.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/fatal_stop.h"
#include "shell/main_loop.h"
#include "tests/support/maps/scenario.h"

namespace quadrell {
namespace {

using testing::LoadMap;
using testing::SameScreen;
using testing::Scenario;

// The options record that they ran; the screens themselves are tested apart.
std::vector<int> optionsRun;
// An option receives nothing but the console, so its number has to be built into the function:
// each N gives a separate one.
template <int N>
void RecordOption(Console&) {
  optionsRun.push_back(N);
}
// The order matters: the function for option N must stand at position N, counted from 1, or the
// recorded numbers would not match the selections.
constexpr OptionTable kRecordingOptions = {RecordOption<1>, RecordOption<2>, RecordOption<3>,
                                           RecordOption<4>, RecordOption<5>, RecordOption<6>,
                                           RecordOption<7>};

struct SelectionCase {
  const char* typed;
  int option;  // 0: the invalid-selection screen
};

TEST(MainLoopTest, TheSelectionValueMustEqualAnOptionExactly) {
  // The text is read as a number first, so 03, &H1 and 1e0 count, and 6x gives 6 while x6 gives 0.
  // The value is then compared without rounding: 2.5 and 1.0000001 select nothing.
  const SelectionCase cases[] = {
      {"1", 1},   {"3.0", 3}, {"03", 3}, {"&H1", 1}, {" 7 ", 7},       {"1e0", 1},
      {"+2", 2},  {"9", 0},   {"0", 0},  {"-1", 0},  {"2.5", 0},       {"", 0},
      {"abc", 0}, {"6x", 6},  {"x6", 0}, {"4!", 4},  {"1.0000001", 0}, {"\"5\"", 5},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // The record is shared by the whole file and outlives each run, so it is emptied before every
    // case.
    optionsRun.clear();
    Scenario scenario;
    scenario.Keys(std::string(c.typed) + "{Enter}");
    // After an option the loop returns to the menu and finds no more keys, hence false.
    EXPECT_FALSE(scenario.Run([](Console& console) { MainLoop(console, kRecordingOptions); }));
    EXPECT_EQ(optionsRun, c.option == 0 ? std::vector<int>{} : std::vector<int>{c.option});
    EXPECT_EQ(scenario.bells(), c.option == 0 ? 1 : 0);
    // Every pass ends at a freshly drawn menu.
    if (c.option != 0) {
      EXPECT_TRUE(SameScreen(LoadMap("main_menu.map"), scenario.Map()));
    }
  }
}

TEST(MainLoopTest, InvalidSelectionReturnsToAFreshMenuWhateverIsTyped) {
  Scenario scenario;
  // The second line answers the invalid-selection screen and is not taken as a selection.
  scenario.Keys("9{Enter}whatever{Enter}");
  EXPECT_FALSE(scenario.Run([](Console& console) { MainLoop(console, kRecordingOptions); }));
  EXPECT_TRUE(SameScreen(LoadMap("main_menu.map"), scenario.Map()));
}

TEST(MainLoopTest, ACommaAtTheMenuAsksAgainBelow) {
  optionsRun.clear();
  Scenario scenario;
  scenario.Keys("1,2{Enter}3{Enter}");
  EXPECT_FALSE(scenario.Run([](Console& console) { MainLoop(console, kRecordingOptions); }));
  // Only 3 ran: the refused line did not start option 1 or 2.
  EXPECT_EQ(optionsRun, std::vector<int>{3});
}

TEST(MainLoopTest, OptionEightClearsTheScreenInBlueAndEndsWithStatusZero) {
  Scenario scenario;
  // Starts at a value other than the expected 0, so that the 0 must come from MainLoop.
  int status = -1;
  scenario.Keys("8{Enter}");
  EXPECT_TRUE(
      scenario.Run([&](Console& console) { status = MainLoop(console, kRecordingOptions); }));
  EXPECT_EQ(status, 0);
  for (const auto& row : scenario.device().cells()) {
    for (const Cell& cell : row) {
      // Stops at the first wrong cell instead of reporting every one.
      ASSERT_EQ(cell, (Cell{' ', 0x1F}));
    }
  }
  EXPECT_EQ((std::pair{scenario.screen().row(), scenario.screen().column()}), std::pair(1, 1));
}

TEST(MainLoopTest, ANumberThatCannotBeHeldEndsTheRunWithTheFatalStop) {
  // 1E309 is beyond the largest double, about 1.8E308, so it stops the run before any comparison
  // with the option numbers.
  const std::pair<const char*, const char*> cases[] = {{"1E309", kOverflow},
                                                       {"1.5%", kTypeMismatch}};
  for (const auto& [typed, message] : cases) {
    Scenario scenario;
    scenario.Keys(std::string(typed) + "{Enter}");
    try {
      scenario.Run([](Console& console) { MainLoop(console, kRecordingOptions); });
      ADD_FAILURE() << typed << ": no fatal stop";
    } catch (const FatalStop& stop) {
      EXPECT_EQ(stop.message(), message);
      EXPECT_EQ(stop.place(), "menu selection");
    }
  }
}

}  // namespace
}  // namespace quadrell
