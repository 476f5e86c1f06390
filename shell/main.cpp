// The program entry on a POSIX terminal.
#include "posix/terminal_run.h"
#include "shell/program.h"

int main() {
  return quadrell::RunOnTerminal(quadrell::RunProgram);
}
