/*
 * Shows one message and waits for ENTER; whether a selection is invalid is for the caller to
 * decide.
 */
#include "screens/invalid_selection.h"

#include <string_view>

#include "console/line_entry.h"
#include "console/text_screen.h"

namespace quadrell {
namespace {

constexpr std::string_view kInvalidSelection = "You must select from 1 to 8 from the MAIN MENU.";
constexpr std::string_view kReturnToMenu = "Press <ENTER> to return to the MAIN MENU.";

}  // namespace

void InvalidSelectionScreen(Console& console) {
  TextScreen& screen = console.screen;
  screen.ClearScreen();
  screen.Bell();
  // Set after the clear, so the clear still uses the colours that were set before.
  screen.SetColours(15);
  WriteLineAt(screen, 11, 15, kInvalidSelection);
  screen.PlaceCursor(13, 18);
  LineEntry(console, kReturnToMenu);
}

}  // namespace quadrell
