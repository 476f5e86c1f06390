// Bytes that ncurses sends for the first full frame of the main menu
// (the same cells as render_bytes_measure), for comparison with our
// renderer: both repaint it from a clear, on an 80x25 xterm-256color.
#define NCURSES_WIDECHAR 1

#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "bench/menu_frame.h"
#include "console/cp437.h"
#include "console/memory_console.h"
#include "console/text_screen.h"
#include "terminal/screen_renderer.h"

namespace {

constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Colour pair n + 1 is attribute n without its blink bit.
short PairOf(std::uint8_t attribute) {
  return static_cast<short>((attribute & 0x7F) + 1);
}

cchar_t CellOf(quadrell::Cell cell) {
  wchar_t text[2] = {static_cast<wchar_t>(quadrell::Cp437ToUnicode(cell.code)), L'\0'};
  const attr_t blink = (cell.attribute & 0x80) ? A_BLINK : A_NORMAL;
  cchar_t wide;
  setcchar(&wide, text, blink, PairOf(cell.attribute), nullptr);
  return wide;
}

long BytesWritten(std::FILE* file) {
  std::fflush(file);
  return std::ftell(file);
}

}  // namespace

int main() {
  using namespace quadrell;

  const Frame frame = bench::MenuFrame();
  ScreenRenderer renderer;
  const std::size_t ours = renderer.Render(frame, 0).size();

  std::setlocale(LC_ALL, "C.UTF-8");
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  std::FILE* output = std::tmpfile();
  std::FILE* input = std::fopen("/dev/null", "r");
  if (output == nullptr || input == nullptr) {
    std::fprintf(stderr, "cannot open the files for ncurses\n");
    return 1;
  }
  SCREEN* terminal = newterm("xterm-256color", output, input);
  if (terminal == nullptr) {
    std::fprintf(stderr, "ncurses knows no xterm-256color here\n");
    return 1;
  }
  start_color();
  for (int attribute = 0; attribute < 128; ++attribute) {
    const int foreground = kPcToAnsi[attribute & 7] + (attribute & 8);
    const int background = kPcToAnsi[(attribute >> 4) & 7];
    init_pair(PairOf(static_cast<std::uint8_t>(attribute)), static_cast<short>(foreground),
              static_cast<short>(background));
  }
  curs_set(0);
  refresh();  // the set-up: alternate screen, modes, first clear
  const long setUp = BytesWritten(output);

  // The clear in the commonest colour of the blanks, as ours; then every cell.
  int counts[256] = {};
  for (const auto& row : frame.cells) {
    for (const Cell& cell : row) {
      counts[cell.attribute] += cell.code == ' ' ? 1 : 0;
    }
  }
  int commonest = 0;
  for (int attribute = 1; attribute < 256; ++attribute) {
    commonest = counts[attribute] > counts[commonest] ? attribute : commonest;
  }
  const cchar_t background = CellOf(Cell{' ', static_cast<std::uint8_t>(commonest)});
  wbkgrnd(stdscr, &background);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const cchar_t cell = CellOf(frame.cells[row][column]);
      mvwadd_wch(stdscr, row, column, &cell);
    }
  }
  clearok(curscr, TRUE);
  refresh();
  const long theirs = BytesWritten(output) - setUp;
  endwin();
  delscreen(terminal);
  std::fclose(input);
  std::fclose(output);

  std::printf("%-52s %10s\n", "first full frame of the menu, repainted from a clear", "bytes");
  std::printf("%-52s %10zu\n", "our renderer", ours);
  std::printf("%-52s %10ld\n", "ncurses (xterm-256color, wide characters)", theirs);
  return 0;
}
