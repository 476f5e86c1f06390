// The program entry in a window of its own.
#include <string_view>
#include <vector>

#include "sdl/window_run.h"
#include "shell/options.h"
#include "shell/program.h"

namespace {

constexpr std::string_view kWindowKeys =
    R"(The window's own keys: Alt-Enter or F11 full screen and back, Alt-A the
4:3 picture of a VGA monitor and back. Drag with the left button to select
cells (they go to the primary selection); Ctrl-Shift-C copies them.
Ctrl-Shift-V and Shift-Ins paste the clipboard, the middle button the
primary selection, as typed keys (the first line only, without ENTER).
)";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (const auto answer = quadrell::AnswerArguments("quadrell-window", arguments, kWindowKeys)) {
    return quadrell::Print(*answer);
  }
  return quadrell::RunInWindow(quadrell::RunProgram);
}
