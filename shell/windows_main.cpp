// The program entry on the Windows console.
#include <memory>
#include <string_view>
#include <vector>

#include "console/device_run.h"
#include "shell/options.h"
#include "shell/program.h"
#include "win32/win32_device.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (const auto answer =
          quadrell::AnswerArguments("quadrell", arguments, quadrell::WindowsConsoleHelp())) {
    return quadrell::Print(*answer);
  }
  // The device is made by the function passed here, after the arguments have been answered, so
  // --help and --version end without a Win32Device being made.
  return quadrell::RunOnDevice(
      "quadrell", [] { return std::make_unique<quadrell::Win32Device>(); }, quadrell::RunProgram);
}
