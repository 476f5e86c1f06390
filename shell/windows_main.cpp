// The program entry on the Windows console.
#include <string_view>
#include <vector>

#include "shell/options.h"
#include "shell/program.h"
#include "win32/windows_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (const auto answer = quadrell::AnswerArguments("quadrell", arguments)) {
    return quadrell::Print(*answer);
  }
  return quadrell::RunOnWindowsConsole(quadrell::RunProgram);
}
