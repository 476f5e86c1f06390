// The program entry in a window of its own.
#include <string_view>
#include <vector>

#include "sdl/window_run.h"
#include "shell/options.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (const auto answer =
          quadrell::AnswerArguments("quadrell-window", arguments, quadrell::DesktopWindowHelp())) {
    return quadrell::Print(*answer);
  }
  return quadrell::RunInWindow(quadrell::RunProgram);
}
