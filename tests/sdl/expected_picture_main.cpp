// Writes the test painter's pictures of the program after a key script, as
// the memory console holds it, with the cursor shown and hidden, and the
// screen's text as a copy of all of it gives it (UTF-8, each row without
// its trailing blanks):
//   window_expected_picture KEYS STEM  ->  STEM-cursor-on.png, STEM-cursor-off.png, STEM.txt
// The real-window journeys compare their screenshots and copies with them.
#include <cstdio>
#include <fstream>
#include <string>

#include "console/cp437.h"
#include "shell/program.h"
#include "tests/support/maps/scenario.h"
#include "tests/support/pictures/test_painter.h"
#include "vga/png_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_expected_picture KEYS STEM\n");
    return 2;
  }
  quadrell::testing::Scenario scenario;
  if (scenario.Keys(argv[1]).Run(
          [](quadrell::Console& console) { quadrell::RunProgram(console); })) {
    std::fprintf(stderr, "window_expected_picture: the program ended before the keys ran out\n");
    return 1;
  }
  const quadrell::MemoryConsole& memory = scenario.device();
  for (const bool shown : {true, false}) {
    const quadrell::test::ExpectedView view{.cursorRow = memory.cursorRow(),
                                            .cursorColumn = memory.cursorColumn(),
                                            .cursorShape = memory.cursorShape(),
                                            .blinkingTextShown = true,
                                            .cursorShown = shown};
    const std::string path = std::string(argv[2]) + (shown ? "-cursor-on.png" : "-cursor-off.png");
    if (!quadrell::WritePng(path, quadrell::test::DrawExpected(memory.cells(), view))) {
      std::fprintf(stderr, "window_expected_picture: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::string text;
  for (int row = 1; row <= quadrell::kScreenRows; ++row) {
    std::string line;
    std::size_t kept = 0;
    for (int column = 1; column <= quadrell::kScreenColumns; ++column) {
      const std::uint8_t code = memory.At(row, column).code;
      line += quadrell::Cp437ToUtf8(code);
      if (code != ' ' && code != 0) {
        kept = line.size();
      }
    }
    text += (row > 1 ? "\n" : "") + line.substr(0, kept);
  }
  std::ofstream(std::string(argv[2]) + ".txt", std::ios::binary) << text;
  return 0;
}
