// Writes the test painter's pictures of the program after a key script, as
// the memory console holds it, with the cursor shown and hidden:
//   window_expected_picture KEYS STEM  ->  STEM-cursor-on.png, STEM-cursor-off.png
// The real-window journey compares its screenshots with them.
#include <cstdio>
#include <string>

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
  return 0;
}
