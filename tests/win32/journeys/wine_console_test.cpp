// quadrell.exe under wine with the console around it as users have it: a
// window too small, then made larger; a burst of keys without a function;
// standard output in a file; keys from a pipe; a screen buffer longer than
// the window. Wine's console never follows the terminal's size, so the
// console host (console_host_main.cpp) resizes the console and tells its
// size before and after the run.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/maps/screen_map.h"
#include "tests/support/tmux/tmux_terminal.h"
#include "tests/win32/journeys/wine_programs.h"

namespace quadrell {
namespace {

namespace fs = std::filesystem;
using testing::FormatMap;
using testing::TerminalScreen;
using testing::TmuxTerminal;
using testing::WindowsProgram;
using testing::WineConsoleHost;
using testing::WinePath;

constexpr const char* kMenu = "Make a selection from the MAIN MENU";

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) {
      line.pop_back();  // a Windows program's line end
    }
    lines.push_back(line);
  }
  return lines;
}

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until wine's console has the pane's terminal in its own modes, so
// that keys typed then reach the console rather than the terminal's line
// editing (nothing of the program shows when its screen is a file).
void WaitForTheConsole(TmuxTerminal& terminal) {
  for (int tries = 0; tries < 2000; ++tries) {
    const std::string before = terminal.TtyBefore();
    if (!before.empty() && terminal.TtyNow() != before) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "wine's console never took the terminal over";
}

class WineConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (WindowsProgram().empty() || WineConsoleHost().empty()) {
      GTEST_SKIP() << "QUADRELL_WINDOWS_PROGRAM and QUADRELL_WINE_CONSOLE_HOST name no programs "
                      "(run make test-windows)";
    }
    std::string pattern = (fs::temp_directory_path() / "quadrell-wine-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }

  // quadrell.exe on the console host with `options`.
  std::vector<std::string> Hosted(std::vector<std::string> options) const {
    std::vector<std::string> command = {"wine", WineConsoleHost()};
    command.insert(command.end(), options.begin(), options.end());
    command.push_back(WinePath(WindowsProgram()));
    return command;
  }

  static std::vector<std::string> Shell(const std::string& line) { return {"/bin/sh", "-c", line}; }

  fs::path directory_;
};

// Keys typed at the notice do not act on the screen nobody sees: the
// program still runs, until the window holds the screen and they act.
TEST_F(WineConsole, KeysTypedAtTheNoticeWaitUntilTheWindowHoldsTheScreen) {
  const fs::path sizes = directory_ / "sizes";
  const fs::path resize = directory_ / "resize";
  TmuxTerminal terminal(
      Hosted({"--sizes=" + WinePath(sizes.string()), "--resize-from=" + WinePath(resize.string())}),
      60, 20);
  EXPECT_TRUE(terminal.WaitFor("80 columns by 25 rows").Contains("console window"));
  terminal.Press("Enter");
  terminal.Type("8");
  terminal.Press("Enter");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(Lines(sizes).size(), 1u) << "the program ended behind the notice";
  EXPECT_TRUE(terminal.Capture().Contains("80 columns by 25 rows"));

  terminal.Resize(80, 25);
  std::ofstream(directory_ / "resize.part") << "80x25\n";
  fs::rename(directory_ / "resize.part", resize);
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

// The bells of one burst of keys are one bell. Wine's console does not pass
// the bell on to the terminal; it says "beep" on its fixme channel for each
// one it gets.
TEST_F(WineConsole, ABurstOfKeysWithoutAFunctionRingsOnce) {
  const fs::path log = directory_ / "wine.log";
  TmuxTerminal terminal(Shell("WINEDEBUG=-all,fixme+console exec wine " + Quoted(WindowsProgram()) +
                              " 2> " + Quoted(log.string())));
  terminal.WaitFor("Press <ENTER> to continue.");
  terminal.Press("Enter");
  terminal.WaitFor(kMenu);
  terminal.Type("\x1b[A\x1b[A\x1b[A\x1b[A");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  terminal.Type("8");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  std::size_t bells = 0;
  for (const std::string& line : Lines(log)) {
    bells += line.find("write_console beep") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(bells, 1u) << Text(log);
}

// Nobody sees the screen in a file: the fatal stop's message goes to
// standard error as well.
TEST_F(WineConsole, WithTheScreenInAFileTheFatalStopsLineGoesToStandardError) {
  const fs::path out = directory_ / "out";
  const fs::path errors = directory_ / "errors";
  TmuxTerminal terminal(Shell("exec wine " + Quoted(WindowsProgram()) + " > " +
                              Quoted(out.string()) + " 2> " + Quoted(errors.string())));
  WaitForTheConsole(terminal);
  terminal.Press("Enter");
  terminal.Type("1E309");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 255);
  EXPECT_NE(Text(errors).find("quadrell: Overflow in menu selection"), std::string::npos)
      << Text(errors);
}

// The ending's line stands at column 1 of a line of its own, below the
// screen the program left.
TEST_F(WineConsole, WhenPipedKeysRunOutTheLineStandsAtColumnOne) {
  TmuxTerminal terminal(Shell("printf '\\r' | exec wine " + Quoted(WindowsProgram())));
  EXPECT_EQ(terminal.WaitForExit(), 1);
  const TerminalScreen screen = terminal.WaitUntilStill();
  bool found = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = screen.Row(row);
    const std::size_t at = text.find("quadrell: standard input ended");
    if (at != std::string::npos) {
      found = true;
      EXPECT_EQ(at, 0u) << "row " << row << ": " << text;
    }
  }
  EXPECT_TRUE(found) << FormatMap(screen.Map());
}

// A buffer longer than the window, as Windows' own console has it: the
// window and the buffer are the same after the run as before.
TEST_F(WineConsole, TheConsoleKeepsItsSizeAcrossARun) {
  const fs::path sizes = directory_ / "sizes";
  TmuxTerminal terminal(Hosted({"--buffer=120x300", "--sizes=" + WinePath(sizes.string())}));
  terminal.WaitFor("Press <ENTER> to continue.");
  terminal.Press("Enter");
  terminal.WaitFor(kMenu);
  terminal.Type("8");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  const std::vector<std::string> lines = Lines(sizes);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "window 80x25 buffer 120x300");
  EXPECT_EQ(lines[1], lines[0]);
}

}  // namespace
}  // namespace quadrell
