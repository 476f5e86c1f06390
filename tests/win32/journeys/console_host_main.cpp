// The console a wine journey needs around quadrell.exe: wine's console
// takes its size from the terminal once and never follows it, so this
// program, run on the same console, does to it what a user does to a
// console window.
//
//   console_host [--buffer=CxR] [--sizes=FILE] [--resize-from=FILE] PROGRAM [ARGUMENT...]
//
// --buffer       the screen buffer is made C x R before the program starts
//                (the window stays), as Windows' own console keeps a
//                buffer much longer than its window
// --sizes        FILE gets the window's and the buffer's size before the
//                program starts and after it ends, a line each:
//                "window CxR buffer CxR"
// --resize-from  once FILE exists, the buffer and the window are made the
//                C x R it holds, as a user makes the window larger
//
// Ends with the program's exit status.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Size {
  SHORT columns = 0;
  SHORT rows = 0;
};

bool ParseSize(std::string_view text, Size& size) {
  int columns = 0;
  int rows = 0;
  if (std::sscanf(std::string(text).c_str(), "%dx%d", &columns, &rows) != 2) {
    return false;
  }
  size = {static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
  return true;
}

std::string Describe(HANDLE out) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(out, &info)) {
    return "no console";
  }
  return "window " + std::to_string(info.srWindow.Right - info.srWindow.Left + 1) + "x" +
         std::to_string(info.srWindow.Bottom - info.srWindow.Top + 1) + " buffer " +
         std::to_string(info.dwSize.X) + "x" + std::to_string(info.dwSize.Y);
}

void Resize(HANDLE out, Size size) {
  // The window must lie inside the buffer at every step.
  const SMALL_RECT small{0, 0, 0, 0};
  SetConsoleWindowInfo(out, TRUE, &small);
  SetConsoleScreenBufferSize(out, COORD{size.columns, size.rows});
  const SMALL_RECT window{0, 0, static_cast<SHORT>(size.columns - 1),
                          static_cast<SHORT>(size.rows - 1)};
  SetConsoleWindowInfo(out, TRUE, &window);
}

// A Windows command line of the arguments, each quoted.
std::string CommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    line += (line.empty() ? "\"" : " \"") + argument + "\"";
  }
  return line;
}

// Breaks are the program's: this one lets them pass without ending (a
// handler, not the ignore flag, which the program would inherit).
BOOL WINAPI LetBreaksPass(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  std::string sizesFile;
  std::string resizeFile;
  Size buffer;
  bool setBuffer = false;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string_view argument = argv[first];
    if (argument.starts_with("--buffer=")) {
      setBuffer = ParseSize(argument.substr(9), buffer);
    } else if (argument.starts_with("--sizes=")) {
      sizesFile = argument.substr(8);
    } else if (argument.starts_with("--resize-from=")) {
      resizeFile = argument.substr(14);
    } else {
      break;
    }
  }
  if (first == argc) {
    std::fputs("usage: console_host [--buffer=CxR] [--sizes=FILE] [--resize-from=FILE] PROGRAM\n",
               stderr);
    return 2;
  }
  const HANDLE out =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  SetConsoleCtrlHandler(LetBreaksPass, TRUE);
  if (setBuffer) {
    SetConsoleScreenBufferSize(out, COORD{buffer.columns, buffer.rows});
  }
  std::ofstream sizes;
  if (!sizesFile.empty()) {
    sizes.open(sizesFile);
    sizes << Describe(out) << std::endl;
  }

  std::string command = CommandLine(std::vector<std::string>(argv + first, argv + argc));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "console_host: cannot start %s\n", argv[first]);
    return 127;
  }
  constexpr DWORD kLookEvery = 50;
  bool resized = resizeFile.empty();
  while (WaitForSingleObject(process.hProcess, resized ? INFINITE : kLookEvery) == WAIT_TIMEOUT) {
    std::ifstream request(resizeFile);
    std::string text;
    Size size;
    if (request >> text && ParseSize(text, size)) {
      Resize(out, size);
      resized = true;
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  if (sizes.is_open()) {
    sizes << Describe(out) << std::endl;
  }
  return static_cast<int>(status);
}
