// ncurses set up as the peer of the byte measurements: an 80x25
// xterm-256color writing to a file, the program's 128 colour pairs (blink
// aside) in the 16 ANSI colours, wide characters for the glyphs.
#pragma once

#define NCURSES_WIDECHAR 1

#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "console/console_device.h"
#include "console/cp437.h"

namespace quadrell::bench {

// Colour pair n + 1 is attribute n without its blink bit.
inline short PairOf(std::uint8_t attribute) {
  return static_cast<short>((attribute & 0x7F) + 1);
}

inline cchar_t CellOf(Cell cell) {
  wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.code)), L'\0'};
  const attr_t blink = (cell.attribute & 0x80) ? A_BLINK : A_NORMAL;
  cchar_t wide;
  setcchar(&wide, text, blink, PairOf(cell.attribute), nullptr);
  return wide;
}

inline long BytesWritten(std::FILE* file) {
  std::fflush(file);
  return std::ftell(file);
}

// The peer on `output`, its set-up written (and not to be counted), or
// null where ncurses knows no xterm-256color.
inline SCREEN* OpenPeer(std::FILE* output, std::FILE* input) {
  constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::setlocale(LC_ALL, "C.UTF-8");
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  SCREEN* terminal = newterm("xterm-256color", output, input);
  if (terminal == nullptr) {
    return nullptr;
  }
  start_color();
  for (int attribute = 0; attribute < 128; ++attribute) {
    const int foreground = kPcToAnsi[attribute & 7] + (attribute & 8);
    const int background = kPcToAnsi[(attribute >> 4) & 7];
    init_pair(PairOf(static_cast<std::uint8_t>(attribute)), static_cast<short>(foreground),
              static_cast<short>(background));
  }
  curs_set(0);
  refresh();  // the set-up: modes and the first clear
  return terminal;
}

inline void ClosePeer(SCREEN* terminal, std::FILE* output, std::FILE* input) {
  endwin();
  delscreen(terminal);
  std::fclose(input);
  std::fclose(output);
}

}  // namespace quadrell::bench
