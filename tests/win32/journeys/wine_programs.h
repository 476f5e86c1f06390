// The Windows programs the wine journeys run, as `make test-windows` names
// them: quadrell.exe in QUADRELL_WINDOWS_PROGRAM, the console host (what a
// user does to a console window, console_host_main.cpp) in
// QUADRELL_WINE_CONSOLE_HOST. Empty when the journeys run without it.
#pragma once

#include <cstdlib>
#include <string>

namespace quadrell::testing {

inline std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

inline std::string WindowsProgram() {
  return FromEnvironment("QUADRELL_WINDOWS_PROGRAM");
}

inline std::string WineConsoleHost() {
  return FromEnvironment("QUADRELL_WINE_CONSOLE_HOST");
}

// A Linux path as the programs under wine name it.
inline std::string WinePath(const std::string& path) {
  return "Z:" + path;
}

}  // namespace quadrell::testing
