// The console a wine journey needs around quadrell.exe: wine's console
// takes its size from the terminal once and never follows it, so this
// program, run on the same console, does to it what a user does to a
// console window.
//
//   console_host [--buffer=CxR] [--sizes=FILE] [--resize-from=FILE]
//                [--errors-to=FILE] PROGRAM [ARGUMENT...]
//
// --buffer       the screen buffer is made C x R before the program starts
//                (the window stays), as Windows' own console keeps a
//                buffer much longer than its window
// --sizes        FILE gets the window's and the buffer's size before the
//                program starts and after it ends, a line each:
//                "window CxR buffer CxR"
// --resize-from  whenever FILE appears, the window is made the C x R it
//                holds (the buffer no smaller than it was), as a user
//                drags the window's border; FILE is then removed
// --errors-to    the program's standard error goes to FILE and, as it
//                would on a console of its own, to the console
//
// Ends with the program's exit status.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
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
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out, &info);
  // The window must lie inside the buffer at every step.
  const SMALL_RECT small{0, 0, 0, 0};
  SetConsoleWindowInfo(out, TRUE, &small);
  SetConsoleScreenBufferSize(
      out, COORD{std::max(size.columns, info.dwSize.X), std::max(size.rows, info.dwSize.Y)});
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

HANDLE Inheritable(HANDLE handle) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                  DUPLICATE_SAME_ACCESS);
  return copy;
}

// Everything the program writes to standard error, into the file and onto
// the console where its cursor stands.
void PassErrorsOn(HANDLE errors, HANDLE console, const std::string& file) {
  std::ofstream copy(file, std::ios::binary);
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(errors, buffer, sizeof buffer, &count, nullptr) && count > 0) {
    copy.write(buffer, count);
    copy.flush();
    DWORD written = 0;
    WriteFile(console, buffer, count, &written, nullptr);
  }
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
  std::string errorsFile;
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
    } else if (argument.starts_with("--errors-to=")) {
      errorsFile = argument.substr(12);
    } else {
      break;
    }
  }
  if (first == argc) {
    std::fputs(
        "usage: console_host [--buffer=CxR] [--sizes=FILE] [--resize-from=FILE] "
        "[--errors-to=FILE] PROGRAM [ARGUMENT...]\n",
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
  HANDLE errorsRead = nullptr;
  HANDLE errorsWrite = nullptr;
  if (!errorsFile.empty()) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    CreatePipe(&errorsRead, &errorsWrite, &inherited, 0);
    SetHandleInformation(errorsRead, HANDLE_FLAG_INHERIT, 0);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(GetStdHandle(STD_INPUT_HANDLE));
    startup.hStdOutput = Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    startup.hStdError = errorsWrite;
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "console_host: cannot start %s\n", argv[first]);
    return 127;
  }
  std::thread errors;
  if (errorsWrite != nullptr) {
    CloseHandle(errorsWrite);  // the program's copy is the only one left
    errors = std::thread(PassErrorsOn, errorsRead, out, errorsFile);
  }
  constexpr DWORD kLookEvery = 20;
  while (WaitForSingleObject(process.hProcess, resizeFile.empty() ? INFINITE : kLookEvery) ==
         WAIT_TIMEOUT) {
    std::string text;
    Size size;
    if (std::ifstream(resizeFile) >> text && ParseSize(text, size)) {
      Resize(out, size);
      DeleteFileA(resizeFile.c_str());
    }
  }
  if (errors.joinable()) {
    errors.join();
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  if (sizes.is_open()) {
    sizes << Describe(out) << std::endl;
  }
  return static_cast<int>(status);
}
