// The program entry on the Windows console.
#include "shell/program.h"
#include "windows/windows_run.h"

int main() {
  return quadrell::RunOnWindowsConsole(quadrell::RunProgram);
}
