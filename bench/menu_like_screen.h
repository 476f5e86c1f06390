// A screen shaped like the main menu, drawn the way the program draws its
// screens (absolute placement, fixed-width texts, the footer on row 25
// scrolling everything up by one), for the byte measurements.
#pragma once

#include <string>

#include "console/memory_console.h"
#include "console/text_screen.h"
#include "terminal/screen_renderer.h"

namespace quadrell::bench {

inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Leaves the cursor at the place of the selection prompt.
inline void DrawMenuLikeScreen(TextScreen& screen) {
  constexpr int kBoxLeft = 20;
  constexpr int kBoxWidth = 41;  // corners included
  constexpr int kBoxTop = 5;     // rows as drawn: everything moves up one
  constexpr int kBoxRows = 15;
  screen.SetColours(0, 3);
  screen.ClearScreen();

  screen.SetColours(15, 1);
  screen.PlaceCursor(2, 1);
  screen.WriteLine(Padded("  QUADRELL          Power-supply design calculator", 80));

  screen.SetColours(14, 9);
  for (int i = 0; i < kBoxRows; ++i) {
    screen.PlaceCursor(kBoxTop + i, kBoxLeft);
    const bool top = i == 0;
    const bool bottom = i == kBoxRows - 1;
    std::string line;
    if (top || bottom) {
      line = RepeatChar(1, top ? 201 : 200) + RepeatChar(kBoxWidth - 2, 205) +
             RepeatChar(1, top ? 187 : 188);
    } else {
      line = RepeatChar(1, 186) + std::string(kBoxWidth - 2, ' ') + RepeatChar(1, 186);
    }
    screen.WriteLine(line);
  }
  // Shadows: two columns on the right, one row below.
  screen.SetColours(0, 0);
  for (int i = 1; i <= kBoxRows; ++i) {
    screen.PlaceCursor(kBoxTop + i, kBoxLeft + kBoxWidth);
    screen.WriteLine("  ");
  }
  screen.PlaceCursor(kBoxTop + kBoxRows, kBoxLeft + 2);
  screen.WriteLine(std::string(kBoxWidth, ' '));

  // The grey panel of options inside the box.
  const char* const options[] = {
      "(1) PEAK from RMS.",        "(2) DC AVERAGE from RMS.", "(3) RMS from PEAK.",
      "(4) DC AVERAGE from PEAK.", "(5) RMS from DC AVERAGE.", "(6) PEAK from DC AVERAGE.",
      "(7) Ripple frequency.",     "(8) Exit this program.",
  };
  screen.SetColours(0, 7);
  int row = kBoxTop + 2;
  for (const char* option : options) {
    screen.PlaceCursor(row++, kBoxLeft + 3);
    screen.WriteLine(Padded(std::string(" ") + option, 35));
  }
  screen.PlaceCursor(row + 1, kBoxLeft + 3);
  screen.WriteLine(Padded(" Enter your selection:", 35));

  screen.SetColours(15, 1);
  screen.PlaceCursor(25, 1);
  screen.WriteLine(Padded("  Type the number of a calculation and press <ENTER>.", 80));

  screen.PlaceCursor(row, kBoxLeft + 26);  // the selection field, after the scroll
}

inline Frame SnapshotOf(const MemoryConsole& console) {
  Frame frame;
  frame.cells = console.cells();
  frame.cursorRow = console.cursorRow();
  frame.cursorColumn = console.cursorColumn();
  frame.cursorShape = console.cursorShape();
  return frame;
}

}  // namespace quadrell::bench
