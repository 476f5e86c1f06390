// The program entry in a window of its own.
#include "shell/program.h"
#include "window/window_run.h"

int main() {
  return quadrell::RunInWindow(quadrell::RunProgram);
}
