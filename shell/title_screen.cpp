/*
 * Paints the title page with two double-lined boxes and their shadows, then waits for one line of
 * input. Everything is written directly at fixed rows and columns, in groups that share a colour
 * setting: bar and title, frames, shadows, then description and footer. Each setting holds until
 * the next, so a line moved to another group changes its colours.
 */
#include "shell/title_screen.h"

#include <string_view>

#include "console/line_entry.h"
#include "console/text_screen.h"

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

// The space between the side edges: 62 - 20 - 1 = 41 columns, from 21 to 61. The title and
// description lines have this length too.
constexpr int kBoxWidth = 41;
constexpr int kLeftEdge = 20;
constexpr int kRightEdge = 62;
constexpr int kShadowColumn = 63;

// Codes of the double-line box characters in code page 437.
constexpr int kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr int kVertical = 186, kHorizontal = 205;

void WriteCharAt(TextScreen& screen, int row, int column, int code) {
  WriteLineAt(screen, row, column, RepeatChar(1, code));
}

}  // namespace

void TitleScreen(Console& console) {
  TextScreen& screen = console.screen;
  screen.SetColours(1, 3);
  // Clearing after the colour setting gives the whole page background 3; the text colours are set
  // only afterwards.
  screen.ClearScreen();
  screen.SetColours(15, 1);
  WriteLineAt(screen, 2, 1, kTitleBar);
  WriteLineAt(screen, 6, 21, kProgramTitle);
  WriteLineAt(screen, 7, 21, kAttribution);

  screen.SetColours(14, 9);
  // The line ends in column 61, short of the corners in columns 20 and 62, so the order of line
  // and corners does not affect the result.
  WriteLineAt(screen, 5, 21, RepeatChar(kBoxWidth, kHorizontal));
  WriteCharAt(screen, 5, kLeftEdge, kTopLeft);
  WriteCharAt(screen, 5, kRightEdge, kTopRight);
  for (const int row : {6, 7}) {
    WriteCharAt(screen, row, kLeftEdge, kVertical);
    WriteCharAt(screen, row, kRightEdge, kVertical);
  }
  WriteLineAt(screen, 8, 21, RepeatChar(kBoxWidth, kHorizontal));
  WriteCharAt(screen, 8, kLeftEdge, kBottomLeft);
  WriteCharAt(screen, 8, kRightEdge, kBottomRight);

  WriteLineAt(screen, 11, 21, RepeatChar(kBoxWidth, kHorizontal));
  WriteCharAt(screen, 11, kLeftEdge, kTopLeft);
  WriteCharAt(screen, 11, kRightEdge, kTopRight);
  // One row for each description line; a fifth line would need another row here and a lower bottom
  // edge and shadow.
  for (const int row : {12, 13, 14, 15}) {
    WriteCharAt(screen, row, kLeftEdge, kVertical);
    WriteCharAt(screen, row, kRightEdge, kVertical);
  }
  WriteCharAt(screen, 16, kLeftEdge, kBottomLeft);
  WriteCharAt(screen, 16, kRightEdge, kBottomRight);
  WriteLineAt(screen, 16, 21, RepeatChar(kBoxWidth, kHorizontal));

  // Blanks in black on black make the shadow. It is the box moved two columns right and one row
  // down, of which only the part outside the box is drawn.
  screen.SetColours(0, 0);
  for (const int row : {6, 7, 8}) {
    WriteLineAt(screen, row, kShadowColumn, "  ");
  }
  // As wide as the box with its corners, 43 columns, from 22 to 64, so it ends level with the
  // two-column strip at 63.
  WriteLineAt(screen, 9, 22, std::string(43, ' '));
  // This strip includes row 17, where it overlaps the end of the lower strip; both write the same
  // black blanks.
  for (int row = 12; row <= 17; ++row) {
    WriteLineAt(screen, row, kShadowColumn, "  ");
  }
  WriteLineAt(screen, 17, 22, std::string(43, ' '));

  // Leaves the shadow's black on black, in which the text would not be visible.
  screen.SetColours(15, 1);
  for (int line = 0; line < 4; ++line) {
    WriteLineAt(screen, 12 + line, 21, kDescription[line]);
  }
  WriteLineAt(screen, 25, 1, kTitleFooter);

  // What is typed here is thrown away.
  screen.PlaceCursor(25, 55);
  LineEntry(console, "");
}

}  // namespace quadrell
