// Running a helper program (tmux, stty) from a test and taking its output.
#pragma once

#include <string>
#include <vector>

namespace quadrell::testing {

struct ProgramOutcome {
  int status = -1;     // the exit status, or 128 + the signal that ended it
  std::string output;  // standard output and standard error together
};

// Runs `argv` (looked up in PATH) to its end, with standard input empty and
// the test's environment less any tmux the tests run inside.
ProgramOutcome RunProgram(std::vector<std::string> argv);

}  // namespace quadrell::testing
