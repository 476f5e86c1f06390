/*
 * Draws the main menu and returns the typed selection as a number. The footer is written before
 * the box and the panel because its line end scrolls the rows above it; the items go on last, over
 * the blank panel. The number is not checked against 1 to 8 here and comes back as a double, so
 * the caller has to deal with other values.
 */
#include "screens/main_menu.h"

#include <string>
#include <string_view>

#include "console/line_entry.h"
#include "console/number_parse.h"
#include "console/text_screen.h"
#include "screens/frame.h"

namespace quadrell {
namespace {

constexpr std::string_view kMenuFooter =
    "                 Make a selection from the MAIN MENU then <ENTER>.              ";
constexpr std::string_view kBoxTitle = "               MAIN MENU              ";
// Each text has to fill the panel's 40 columns. The loop that writes them counts to 8 by itself,
// so it must change with the list.
constexpr std::string_view kItems[] = {
    " (1) Find PEAK when RMS is known.       ", " (2) Find PEAK when DC Average is known.",
    " (3) Find RMS when PEAK is known.       ", " (4) Find RMS when DC Average is known. ",
    " (5) Find DC Average when PEAK is known.", " (6) Find DC Average when RMS is known. ",
    " (7) Determine DC ripple voltage.       ", " (8) Exit this program.                 ",
};
constexpr std::string_view kSelectionLabel = "     Selection is                       ";
constexpr std::string_view kSelectionField = "   ";

constexpr int kPanelWidth = 40;
constexpr int kPanelColumn = 20;
constexpr DoubleBox kBox{.top = 5, .bottom = 7, .left = 20, .right = 59, .edgeWidth = 39};
// The shadow falls beside the box and the panel below it.
constexpr Shadow kShadow{
    .firstRow = 6, .lastRow = 19, .column = 60, .belowRow = 20, .belowWidth = kPanelWidth};

}  // namespace

double MainMenu(Console& console) {
  TextScreen& screen = console.screen;
  OpenScreen(screen, 0, kHeaderBar);
  WriteFooter(screen, kMenuFooter);

  screen.SetColours(14, 9);
  kBox.DrawTopEdge(screen);
  kBox.DrawSides(screen);
  WriteLineAt(screen, 6, 21, kBoxTitle);
  kBox.DrawBottomEdge(screen);

  screen.SetColours(0, 7);
  for (int row = 8; row <= 19; ++row) {
    WriteLineAt(screen, row, kPanelColumn, std::string(kPanelWidth, ' '));
  }
  kShadow.Cast(screen);

  // Cast leaves 0 on 0, in which the items would be black on black.
  screen.SetColours(0, 7);
  for (int item = 0; item < 8; ++item) {
    WriteLineAt(screen, 9 + item, kPanelColumn, kItems[item]);
  }
  WriteLineAt(screen, 18, kPanelColumn, kSelectionLabel);
  screen.SetColours(15, 1);
  WriteLineAt(screen, 18, 38, kSelectionField);
  // One cell into the field, which covers columns 38 to 40.
  screen.PlaceCursor(18, 39);
  return ParseNumber(LineEntry(console, ""), "menu selection");
}

}  // namespace quadrell
