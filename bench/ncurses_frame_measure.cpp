// Bytes that ncurses sends for the first full frame of the main menu
// (the same cells as render_bytes_measure), for comparison with our
// renderer: both repaint it from a clear, on an 80x25 xterm-256color.
#include <cstdio>

#include "bench/menu_frame.h"
#include "bench/ncurses_peer.h"
#include "terminal/screen_renderer.h"

int main() {
  using namespace quadrell;
  using namespace quadrell::bench;

  const Frame frame = MenuFrame();
  ScreenRenderer renderer;
  const std::size_t ours = renderer.Render(frame, 0).size();

  std::FILE* output = std::tmpfile();
  std::FILE* input = std::fopen("/dev/null", "r");
  if (output == nullptr || input == nullptr) {
    std::fprintf(stderr, "cannot open the files for ncurses\n");
    return 1;
  }
  SCREEN* terminal = OpenPeer(output, input);
  if (terminal == nullptr) {
    std::fprintf(stderr, "ncurses knows no xterm-256color here\n");
    return 1;
  }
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
  ClosePeer(terminal, output, input);

  std::printf("%-52s %10s\n", "first full frame of the menu, repainted from a clear", "bytes");
  std::printf("%-52s %10zu\n", "our renderer", ours);
  std::printf("%-52s %10ld\n", "ncurses (xterm-256color, wide characters)", theirs);
  return 0;
}
