// The program entry on a POSIX terminal.
#include <string_view>
#include <vector>

#include "posix/terminal_run.h"
#include "shell/options.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  // Without arguments the help text is not even made: the start is the
  // terminal's.
  if (argc > 1) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (const auto answer = quadrell::AnswerArguments("quadrell", arguments)) {
      return quadrell::Print(*answer);
    }
  }
  return quadrell::RunOnTerminal(quadrell::RunProgram);
}
