/*
 * Paints the title page from back to front, then waits for one line of input. Text and frames are
 * placed at fixed positions, so the box constants and the row and column numbers in the function
 * must be changed together. The colours are state of the screen: each setting applies to what is
 * written after it. The footer comes last among the writes.
 */
#include "screens/title_screen.h"

#include <string_view>

#include "console/line_entry.h"
#include "console/text_screen.h"
#include "screens/frame.h"

namespace quadrell {
namespace {

constexpr std::string_view kTitleBar =
    "                                     TALVERIN                                   ";
constexpr std::string_view kProgramTitle = "                QUADRELL                 ";
constexpr std::string_view kAttribution = "    A calculator for power supply design ";
constexpr std::string_view kDescription[] = {
    "    This program computes the conversion ",
    " of RMS, PEAK, and DC AVERAGE for design ",
    " and analysis of power supply's. It will ",
    " also compute ripple voltage.            ",
};
constexpr std::string_view kTitleFooter =
    "                            Press <ENTER> to continue.                          ";

// The edge width is what lies between the corners: 62 - 20 - 1 = 41, the length of the text lines
// inside.
constexpr DoubleBox kTitleBox{.top = 5, .bottom = 8, .left = 20, .right = 62, .edgeWidth = 41};
constexpr DoubleBox kDescriptionBox{
    .top = 11, .bottom = 16, .left = 20, .right = 62, .edgeWidth = 41};
// The lower strip is as wide as the whole box, corners included: 62 - 20 + 1 = 43.
constexpr Shadow kTitleShadow{
    .firstRow = 6, .lastRow = 8, .column = 63, .belowRow = 9, .belowWidth = 43};
constexpr Shadow kDescriptionShadow{
    .firstRow = 12, .lastRow = 17, .column = 63, .belowRow = 17, .belowWidth = 43};

}  // namespace

void TitleScreen(Console& console) {
  TextScreen& screen = console.screen;
  OpenScreen(screen, 1, kTitleBar);
  WriteLineAt(screen, 6, 21, kProgramTitle);
  WriteLineAt(screen, 7, 21, kAttribution);

  screen.SetColours(14, 9);
  kTitleBox.Draw(screen);
  // Drawn in parts, unlike the title box, so that the bottom edge can be given its own order.
  kDescriptionBox.DrawTopEdge(screen);
  kDescriptionBox.DrawSides(screen);
  kDescriptionBox.DrawBottomEdge(screen, EdgeOrder::kCornersFirst);

  kTitleShadow.Cast(screen);
  kDescriptionShadow.Cast(screen);

  screen.SetColours(15, 1);
  // The bound repeats the number of description lines. They fill rows 12 to 15, exactly the space
  // between the edges on rows 11 and 16.
  for (int line = 0; line < 4; ++line) {
    WriteLineAt(screen, 12 + line, 21, kDescription[line]);
  }
  WriteFooter(screen, kTitleFooter);

  // What is typed here is thrown away.
  screen.PlaceCursor(25, 55);
  LineEntry(console, "");
}

}  // namespace quadrell
