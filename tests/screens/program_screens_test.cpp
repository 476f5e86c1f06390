// The title screen, the main menu and the invalid-selection screen as the
// user sees them while they wait.
#include <gtest/gtest.h>

#include "screens/invalid_selection.h"
#include "screens/main_menu.h"
#include "screens/title_screen.h"
#include "tests/support/maps/scenario.h"

namespace quadrell {
namespace {

using testing::LoadMap;
using testing::SameScreen;
using testing::Scenario;

TEST(ProgramScreens, TitleScreenWhileItWaitsForEnter) {
  // With no keys queued the run stops at the screen's first wait and Run returns false; it returns
  // true when the screen function itself has returned.
  Scenario scenario;
  EXPECT_FALSE(scenario.Run(TitleScreen));
  EXPECT_TRUE(SameScreen(LoadMap("title_screen.map"), scenario.Map()));
}

TEST(ProgramScreens, TitleScreenThrowsAwayWhatIsTyped) {
  Scenario scenario;
  EXPECT_TRUE(scenario.Keys("hello{Enter}").Run(TitleScreen));
}

TEST(ProgramScreens, MainMenuWhileItWaitsForTheSelection) {
  Scenario scenario;
  EXPECT_FALSE(scenario.Run(MainMenu));
  EXPECT_TRUE(SameScreen(LoadMap("main_menu.map"), scenario.Map()));
}

TEST(ProgramScreens, TheSelectionEchoesFromTheMiddleOfTheFieldOverThePanel) {
  Scenario scenario;
  EXPECT_FALSE(scenario.Keys("12345").Run(MainMenu));
  // The seven cells from column 38 are a blank, the digits in columns 39 to 43 and a blank. So
  // column 43 holds the 5 in the echo's colours, and column 44, one past it, must still show the
  // panel's 0x70.
  EXPECT_EQ(scenario.Cells(18, 38, 7), " 12345 ");
  EXPECT_EQ(scenario.device().At(18, 43).attribute, 0x1F);
  EXPECT_EQ(scenario.device().At(18, 44).attribute, 0x70);
}

TEST(ProgramScreens, InvalidSelectionScreenIsBlueWithOneBell) {
  Scenario scenario;
  // The menu's result is dropped: the 9 only gets the run past the menu to the second screen's
  // wait.
  EXPECT_FALSE(scenario.Keys("9{Enter}").Run([](Console& console) {
    MainMenu(console);
    InvalidSelectionScreen(console);
  }));
  EXPECT_TRUE(SameScreen(LoadMap("invalid_selection.map"), scenario.Map()));
  EXPECT_EQ(scenario.bells(), 1);
}

}  // namespace
}  // namespace quadrell
