/*
 * Draws the main menu and turns the typed line into a number, and shows the refusal for a
 * selection that fits no option. The menu does not judge the number itself; that is left to its
 * caller. Both screens write at fixed positions and depend on the current colours, which stay in
 * force from one call to the next.
 */
#include "shell/main_menu.h"

#include <string>
#include <string_view>

#include "console/line_entry.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "shell/header_bar.h"

namespace quadrell {
namespace {

constexpr std::string_view kMenuFooter =
    "                 Make a selection from the MAIN MENU then <ENTER>.              ";
constexpr std::string_view kBoxTitle = "               MAIN MENU              ";
constexpr std::string_view kItems[] = {
    " (1) Find PEAK when RMS is known.       ", " (2) Find PEAK when DC Average is known.",
    " (3) Find RMS when PEAK is known.       ", " (4) Find RMS when DC Average is known. ",
    " (5) Find DC Average when PEAK is known.", " (6) Find DC Average when RMS is known. ",
    " (7) Determine DC ripple voltage.       ", " (8) Exit this program.                 ",
};
constexpr std::string_view kSelectionLabel = "     Selection is                       ";
constexpr std::string_view kSelectionField = "   ";
constexpr std::string_view kInvalidSelection = "You must select from 1 to 8 from the MAIN MENU.";
constexpr std::string_view kReturnToMenu = "Press <ENTER> to return to the MAIN MENU.";

// The panel covers columns 20 to 59, the same as the box above it: 20 + 40 - 1 = 59.
constexpr int kPanelWidth = 40;
constexpr int kBoxLeft = 20;
constexpr int kBoxRight = 59;

}  // namespace

double MainMenu(Console& console) {
  TextScreen& screen = console.screen;
  screen.SetColours(0, 3);
  screen.ClearScreen();
  screen.SetColours(15, 1);
  WriteLineAt(screen, 2, 1, kHeaderBar);
  WriteLineAt(screen, 25, 1, kMenuFooter);

  screen.SetColours(14, 9);
  // These 39 characters run from column 21 to 59, so the last one lands where the right corner
  // belongs. The corner has to be written afterwards to replace it; row 7 works the same way.
  WriteLineAt(screen, 5, 21, RepeatChar(39, 205));
  WriteLineAt(screen, 5, kBoxLeft, RepeatChar(1, 201));
  WriteLineAt(screen, 5, kBoxRight, RepeatChar(1, 187));
  WriteLineAt(screen, 6, kBoxLeft, RepeatChar(1, 186));
  WriteLineAt(screen, 6, kBoxRight, RepeatChar(1, 186));
  WriteLineAt(screen, 6, 21, kBoxTitle);
  WriteLineAt(screen, 7, 21, RepeatChar(39, 205));
  WriteLineAt(screen, 7, kBoxLeft, RepeatChar(1, 200));
  WriteLineAt(screen, 7, kBoxRight, RepeatChar(1, 188));

  screen.SetColours(0, 7);
  for (int row = 8; row <= 19; ++row) {
    WriteLineAt(screen, row, kBoxLeft, std::string(kPanelWidth, ' '));
  }
  // Blanks in black on black form the shadow: columns 60 and 61 beside the box, then row 20 from
  // column 22 to 61, where both strips end.
  screen.SetColours(0, 0);
  for (int row = 6; row <= 19; ++row) {
    WriteLineAt(screen, row, 60, "  ");
  }
  WriteLineAt(screen, 20, 22, std::string(kPanelWidth, ' '));

  screen.SetColours(0, 7);
  // Item 0 goes to row 9 and item 7 to row 16, which leaves row 17 blank above the selection line.
  for (int item = 0; item < 8; ++item) {
    WriteLineAt(screen, 9 + item, kBoxLeft, kItems[item]);
  }
  WriteLineAt(screen, 18, kBoxLeft, kSelectionLabel);
  screen.SetColours(15, 1);
  // The field covers columns 38 to 40, and typing starts on its middle cell.
  WriteLineAt(screen, 18, 38, kSelectionField);
  screen.PlaceCursor(18, 39);
  // The value stays a double, so 2.5 is returned as it is and equals none of the whole-numbered
  // options.
  return ParseNumber(LineEntry(console, ""), "menu selection");
}

void InvalidSelectionScreen(Console& console) {
  TextScreen& screen = console.screen;
  // Clears in the colours in force on entry, which are 15 on 1 right after the menu.
  screen.ClearScreen();
  screen.Bell();
  screen.SetColours(15);
  WriteLineAt(screen, 11, 15, kInvalidSelection);
  screen.PlaceCursor(13, 18);
  // The prompt is all that matters here; the typed line is dropped.
  LineEntry(console, kReturnToMenu);
}

}  // namespace quadrell
