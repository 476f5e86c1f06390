// Writes the pictures the page must show, drawn by the independent test
// painter from the memory console's cells after each key script, with the
// cursor shown and hidden:
//   page_expected_pictures FOLDER  ->  FOLDER/NAME-cursor-on.png, -cursor-off.png
// The page's tests in chromium compare its canvas with them.
#include <cstdio>
#include <string>
#include <string_view>

#include "shell/program.h"
#include "tests/support/maps/scenario.h"
#include "tests/support/pictures/test_painter.h"
#include "vga/png_file.h"

namespace {

struct Journey {
  std::string_view name;
  std::string_view keys;
};

// The keys the page's tests type, in the same order.
constexpr Journey kJourneys[] = {
    {"title", ""},
    {"menu", "{Enter}"},
    {"option-1-120", "{Enter}1{Enter}120{Enter}"},
};

bool WritePictures(const std::string& folder, const Journey& journey) {
  quadrell::testing::Scenario scenario;
  if (scenario.Keys(journey.keys).Run([](quadrell::Console& console) {
        quadrell::RunProgram(console);
      })) {
    std::fprintf(stderr, "page_expected_pictures: the program ended before the keys ran out\n");
    return false;
  }
  const quadrell::MemoryConsole& memory = scenario.device();
  for (const bool shown : {true, false}) {
    const quadrell::test::ExpectedView view{.cursorRow = memory.cursorRow(),
                                            .cursorColumn = memory.cursorColumn(),
                                            .cursorShape = memory.cursorShape(),
                                            .blinkingTextShown = true,
                                            .cursorShown = shown};
    const std::string path =
        folder + "/" + std::string(journey.name) + (shown ? "-cursor-on.png" : "-cursor-off.png");
    if (!quadrell::WritePng(path, quadrell::test::DrawExpected(memory.cells(), view))) {
      std::fprintf(stderr, "page_expected_pictures: cannot write %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_expected_pictures FOLDER\n");
    return 2;
  }
  for (const Journey& journey : kJourneys) {
    if (!WritePictures(argv[1], journey)) {
      return 1;
    }
  }
  return 0;
}
