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

constexpr int kPanelWidth = 40;
constexpr int kBoxLeft = 20;
constexpr int kBoxRight = 59;

void WriteAt(TextScreen& screen, int row, int column, std::string_view text) {
  screen.PlaceCursor(row, column);
  screen.WriteLine(text);
}

}  // namespace

double MainMenu(Console& console) {
  TextScreen& screen = console.screen;
  screen.SetColours(0, 3);
  screen.ClearScreen();
  screen.SetColours(15, 1);
  WriteAt(screen, 2, 1, kHeaderBar);
  WriteAt(screen, 25, 1, kMenuFooter);

  screen.SetColours(14, 9);
  WriteAt(screen, 5, 21, RepeatChar(39, 205));
  WriteAt(screen, 5, kBoxLeft, RepeatChar(1, 201));
  WriteAt(screen, 5, kBoxRight, RepeatChar(1, 187));
  WriteAt(screen, 6, kBoxLeft, RepeatChar(1, 186));
  WriteAt(screen, 6, kBoxRight, RepeatChar(1, 186));
  WriteAt(screen, 6, 21, kBoxTitle);
  WriteAt(screen, 7, 21, RepeatChar(39, 205));
  WriteAt(screen, 7, kBoxLeft, RepeatChar(1, 200));
  WriteAt(screen, 7, kBoxRight, RepeatChar(1, 188));

  screen.SetColours(0, 7);
  for (int row = 8; row <= 19; ++row) {
    WriteAt(screen, row, kBoxLeft, std::string(kPanelWidth, ' '));
  }
  screen.SetColours(0, 0);
  for (int row = 6; row <= 19; ++row) {
    WriteAt(screen, row, 60, "  ");
  }
  WriteAt(screen, 20, 22, std::string(kPanelWidth, ' '));

  screen.SetColours(0, 7);
  for (int item = 0; item < 8; ++item) {
    WriteAt(screen, 9 + item, kBoxLeft, kItems[item]);
  }
  WriteAt(screen, 18, kBoxLeft, kSelectionLabel);
  screen.SetColours(15, 1);
  WriteAt(screen, 18, 38, kSelectionField);
  screen.PlaceCursor(18, 39);
  return ParseNumber(LineEntry(console, ""), "menu selection");
}

void InvalidSelectionScreen(Console& console) {
  TextScreen& screen = console.screen;
  screen.ClearScreen();
  screen.Bell();
  screen.SetColours(15);
  WriteAt(screen, 11, 15, kInvalidSelection);
  screen.PlaceCursor(13, 18);
  LineEntry(console, kReturnToMenu);
}

}  // namespace quadrell
