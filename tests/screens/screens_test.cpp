/*
 * Drives the calculation screens with scripted keys on a scenario's own console and compares
 * cells, bells and endings at the point where the keys run out. Tables of cases feed loops that
 * build a new Scenario for each case, so no screen contents or bell counts carry over. Run's
 * result tells the two normal endings apart: false while a screen still waits for a key, true once
 * it has returned to its caller. A value too large for a single leaves Run by an exception
 * instead, which the last test catches.
 */
#include <string>

#include <gtest/gtest.h>

#include "console/fatal_stop.h"
#include "screens/conversions.h"
#include "screens/ripple.h"
#include "tests/support/maps/scenario.h"

namespace quadrell {
namespace {

using testing::LoadMap;
using testing::SameScreen;
using testing::Scenario;

// One full-screen comparison: the keys that lead to the wait, the map expected there, and the
// bells counted from the start of the run.
struct MapCase {
  void (*screen)(Console&);
  const char* keys;
  const char* map;
  int bells;
};

TEST(CalculationScreens, AsTheyStandAtTheirWaits) {
  // Two bells in the wrong-answer row: x is refused with one, m at the prompt that follows only
  // brings the question back, and q is refused with the second. An m is a menu request at the
  // question, not at that prompt.
  const MapCase cases[] = {
      {PeakFromRmsScreen, "120{Enter}", "peak_from_rms_result.map", 0},
      {RmsFromPeakScreen, "100{Enter}", "rms_from_peak_result.map", 0},
      {DcAverageFromPeakScreen, "100{Enter}yes{Enter}", "dc_average_from_peak_result.map", 0},
      {RippleFrequencyScreen, "60{Enter}2{Enter}1{Enter}", "ripple_result.map", 0},
      {PeakFromRmsScreen, "-5{Enter}", "peak_from_rms_negative.map", 1},
      {PeakFromDcAverageScreen, "100{Enter}x{Enter}m{Enter}q{Enter}",
       "peak_from_dc_average_wrong_answer.map", 2},
      {RippleFrequencyScreen, "60{Enter}0{Enter}", "ripple_zero_pulses.map", 1},
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " after " + c.keys);
    Scenario scenario;
    EXPECT_FALSE(scenario.Keys(c.keys).Run(c.screen));
    EXPECT_TRUE(SameScreen(LoadMap(c.map), scenario.Map()));
    EXPECT_EQ(scenario.bells(), c.bells);
  }
}

// One computed value. The last entry in keys has no {Enter}, because the loop adds it.
struct ResultCase {
  void (*screen)(Console&);
  const char* keys;
  int row;
  int column;  // the first cell of the 12-cell value area
  const char* shown;
};

TEST(CalculationScreens, Results) {
  // The rows pin the arithmetic as well as the format: 120 * 1.414 = 169.68, and 60 * 2 * 1 = 120
  // for the ripple. A yes at the question halves the result, as 127.26 becomes 63.63. Any word
  // beginning with Y or N in either case will do.
  const ResultCase cases[] = {
      {PeakFromRmsScreen, "1", 12, 36, "  1.414     "},
      {PeakFromRmsScreen, "120", 12, 36, "  169.68    "},
      {RmsFromPeakScreen, "1", 12, 35, "  .7072136  "},
      {RmsFromPeakScreen, "100", 12, 35, "  70.72136  "},
      {PeakFromDcAverageScreen, "100{Enter}No", 15, 34, "  127.26    "},
      {PeakFromDcAverageScreen, "100{Enter}Y", 15, 34, "  63.63     "},
      {RmsFromDcAverageScreen, "9{Enter}n", 15, 34, "  10        "},
      {RmsFromDcAverageScreen, "9{Enter}y", 15, 34, "  5         "},
      {DcAverageFromPeakScreen, "100{Enter}n", 15, 34, "  63.64922  "},
      {DcAverageFromPeakScreen, "100{Enter}y", 15, 34, "  31.82461  "},
      {DcAverageFromRmsScreen, "100{Enter}N", 15, 34, "  90        "},
      {DcAverageFromRmsScreen, "100{Enter}yes", 15, 34, "  45        "},
      {RippleFrequencyScreen, "60{Enter}2{Enter}1", 14, 45, "  120 Hz    "},
      {RippleFrequencyScreen, "50{Enter}2{Enter}3", 14, 45, "  300 Hz    "},
      {RippleFrequencyScreen, "60{Enter}.5{Enter}1", 14, 45, "  30 Hz     "},
      {PeakFromRmsScreen, "1E-40", 12, 36, "  1.4139"},  // a subnormal single is accepted
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Scenario scenario;
    // Stopped at the closing prompt, before its line end scrolls the screen.
    EXPECT_FALSE(scenario.Keys(std::string(c.keys) + "{Enter}").Run(c.screen));
    const std::string shown(c.shown);
    // The expected text sets how many cells are compared: the full 12, or just 8 for 1E-40, where
    // only the leading digits are checked.
    EXPECT_EQ(scenario.Cells(c.row, c.column, static_cast<int>(shown.size())), shown);
    EXPECT_EQ(scenario.bells(), 0);
  }
}

TEST(CalculationScreens, TheClosingPromptReturnsWhateverIsTypedAndScrollsOnceMore) {
  Scenario scenario;
  EXPECT_TRUE(scenario.Keys("1{Enter}m{Enter}").Run(PeakFromRmsScreen));
  // The result cases find this value on row 12; the line end after the closing prompt has moved it
  // up to row 11.
  EXPECT_EQ(scenario.Cells(11, 36, 12), "  1.414     ");
  // The offset counts from 0, so the prompt is looked for in columns 21 to 61.
  EXPECT_EQ(scenario.Cells(25, 1, 80).substr(20, 41), "Press <ENTER> to return to the MAIN MENU.");
}

struct RefusalCase {
  const char* typed;
  const char* message;
};

TEST(CalculationScreens, NegativeAndZeroValuesAreRefusedAndAskedAgain) {
  // The zero test sees the value as a single: 1E-50 and -1E-50 are too small for one and become 0,
  // so the second is refused as zero, not as negative. Empty and non-numeric text counts as 0 too.
  const RefusalCase cases[] = {
      {"-5", " Must be a positive value.   "},
      {"-0", " Can't be 0.        "},
      {"", " Can't be 0.        "},
      {"abc", " Can't be 0.        "},
      {"1E-50", " Can't be 0.        "},
      {"-1E-50", " Can't be 0.        "},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Scenario scenario;
    scenario.Keys(std::string(c.typed) + "{Enter}");
    EXPECT_FALSE(scenario.Run(RmsFromPeakScreen));
    const std::string message(c.message);
    // The message's own leading and trailing blanks are part of the comparison.
    EXPECT_EQ(scenario.Cells(9, 19, static_cast<int>(message.size())), message);
    EXPECT_EQ(scenario.Cells(10, 19, 28), " Press <ENTER> to try agian.");
    EXPECT_EQ(scenario.bells(), 1);
  }
}

TEST(CalculationScreens, MAtTheRetryPromptAsksTheFieldAgain) {
  Scenario scenario;
  scenario.Keys("-5{Enter}m{Enter}");
  EXPECT_FALSE(scenario.Run(PeakFromRmsScreen));
  // The blanks after the label show that the refused -5 and the message have been wiped, and row
  // 10 below must be empty again. Here m meant only "try again", unlike at a field.
  EXPECT_EQ(scenario.Cells(9, 18, 44), " The RMS value (the number only)=           ");
  EXPECT_EQ(scenario.Cells(10, 18, 44), std::string(44, ' '));
}

TEST(CalculationScreens, MAtAnyFieldOrAtTheQuestionReturnsAtOnceWithoutABell) {
  // In the row with -1, the first {Enter} submits the refused value, the second leaves the retry
  // prompt, and m12 then goes to the field asked again. Only the first letter counts, so menu,
  // maybe and m12 all return.
  const std::pair<void (*)(Console&), const char*> cases[] = {
      {PeakFromRmsScreen, "m"},
      {RmsFromPeakScreen, "M"},
      {PeakFromDcAverageScreen, "menu"},
      {PeakFromDcAverageScreen, "100{Enter}maybe"},
      {DcAverageFromRmsScreen, "-1{Enter}{Enter}m12"},
      {RippleFrequencyScreen, "m"},
      {RippleFrequencyScreen, "60{Enter}M"},
      {RippleFrequencyScreen, "60{Enter}2{Enter}m"},
  };
  for (const auto& [screen, keys] : cases) {
    SCOPED_TRACE(keys);
    Scenario scenario;
    EXPECT_TRUE(scenario.Keys(std::string(keys) + "{Enter}").Run(screen));
    // The refused -1 rings once by itself; the return to the menu adds no bell in any row.
    const int expectedBells = std::string(keys).find("-1") != std::string::npos ? 1 : 0;
    EXPECT_EQ(scenario.bells(), expectedBells);
    // Nothing was computed: no result label was drawn.
    for (const int row : {12, 14, 15}) {
      EXPECT_EQ(scenario.Cells(row, 1, 80).find('='), std::string::npos) << "row " << row;
    }
  }
}

TEST(CalculationScreens, WrongAnswersAtTheQuestionAskItAgain) {
  // An empty line and a lone blank are wrong answers as well: the question has no default.
  for (const char* answer : {"x", "1", "", " "}) {
    SCOPED_TRACE(answer);
    Scenario scenario;
    scenario.Keys(std::string("100{Enter}") + answer + "{Enter}");
    EXPECT_FALSE(scenario.Run(DcAverageFromRmsScreen));
    EXPECT_EQ(scenario.Cells(11, 18, 42), " Your answer must be  <Y> or <N>.         ");
    EXPECT_EQ(scenario.Cells(12, 18, 41), " Press <ENTER> to continue.              ");
    EXPECT_EQ(scenario.bells(), 1);
  }
}

TEST(CalculationScreens, ARefusedPhasesFieldKeepsTheEarlierValues) {
  Scenario scenario;
  // 60 and 2 are accepted, -3 is refused with the one bell, and the last {Enter} answers the retry
  // prompt, so the run stops at the emptied third field.
  scenario.Keys("60{Enter}2{Enter}-3{Enter}{Enter}");
  EXPECT_FALSE(scenario.Run(RippleFrequencyScreen));
  EXPECT_EQ(scenario.Cells(7, 53, 4), " 60 ");
  EXPECT_EQ(scenario.Cells(9, 59, 3), " 2 ");
  EXPECT_EQ(scenario.Cells(11, 20, 44), " Number of phases=                          ");
  EXPECT_EQ(scenario.bells(), 1);
}

TEST(CalculationScreens, AValueOrProductBeyondASingleEndsWithOverflow) {
  // A single ends near 3.4028E38. 3E38 fits but 3E38 * 1.414 does not; 1e39 is already too large
  // when typed; 1E30, 1E5 and 1E4 each fit, but their product, 1E39, does not.
  const std::pair<void (*)(Console&), const char*> cases[] = {
      {PeakFromRmsScreen, "3E38"},  // the product overflows
      {RmsFromPeakScreen, "1e39"},  // the typed value overflows
      {RippleFrequencyScreen, "1E30{Enter}1E5{Enter}1E4"},
  };
  for (const auto& [screen, keys] : cases) {
    SCOPED_TRACE(keys);
    Scenario scenario;
    scenario.Keys(std::string(keys) + "{Enter}");
    try {
      scenario.Run(screen);
      // Reached only when Run comes back normally, which would mean that the overflow went
      // unnoticed.
      ADD_FAILURE() << "no fatal stop";
    } catch (const FatalStop& stop) {
      EXPECT_EQ(stop.message(), kOverflow);
      // The place must be given, but its wording is left open here.
      EXPECT_FALSE(stop.place().empty());
    }
  }
}

}  // namespace
}  // namespace quadrell
