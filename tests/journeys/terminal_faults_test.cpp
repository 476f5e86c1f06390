// The program in a real terminal when the terminal misbehaves: the window
// closed or the process killed during an entry, standard output closed or
// a pipe that closes, a resize in the middle of an entry, a paste far past
// what an entry holds. Whatever happens the program ends or goes on as it
// should, and the terminal is left with the modes it had.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/journeys/terminal_given_back.h"
#include "tests/support/maps/screen_map.h"
#include "tests/support/tmux/tmux_terminal.h"

namespace quadrell {
namespace {

using testing::FormatMap;
using testing::LoadMap;
using testing::SameScreen;
using testing::TerminalScreen;
using testing::TmuxTerminal;

constexpr const char* kProgram = QUADRELL_PROGRAM;
constexpr int kFieldRow = 9;
constexpr int kFieldTyping = 53;  // the RMS field of option 1

// The title screen, the menu, option 1: the program waits at its RMS field
// with `typed` typed there.
void ToPeakFromRmsField(TmuxTerminal& terminal, const std::string& typed) {
  terminal.WaitFor("Press <ENTER> to continue.");
  terminal.Press("Enter");
  terminal.WaitFor("Make a selection from the MAIN MENU");
  terminal.Type("1");
  terminal.Press("Enter");
  terminal.WaitFor("The RMS value (the number only)=");
  if (!typed.empty()) {
    terminal.Type(typed);
    terminal.WaitFor("=  " + typed);
  }
}

// From a calculation screen's field: M, then option 8.
void EndWithOption8(TmuxTerminal& terminal) {
  terminal.Type("m");
  terminal.Press("Enter");
  terminal.WaitFor("Make a selection from the MAIN MENU");
  terminal.Type("8");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

bool Blank(const TerminalScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (screen.Row(row).find_first_not_of(' ') != std::string::npos) {
      return false;
    }
  }
  return true;
}

// The process has ended (a zombie nobody has reaped yet counts as ended).
bool Ended(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t afterName = text.rfind(')');
  return afterName == std::string::npos || text.substr(afterName + 2, 1) == "Z";
}

struct SignalCase {
  const char* name;
  int signal;
  int status;
};

TEST(TerminalFaults, ASignalDuringAnEntryEndsTheRunWithItsStatusAndGivesTheTerminalBack) {
  const SignalCase cases[] = {
      {"window closed (hang-up)", SIGHUP, 128 + SIGHUP},
      {"killed", SIGTERM, 128 + SIGTERM},
      {"SIGUSR1", SIGUSR1, 138},
      {"SIGALRM", SIGALRM, 142},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TmuxTerminal terminal({kProgram});
    ToPeakFromRmsField(terminal, "12");
    terminal.Signal(c.signal);
    EXPECT_EQ(terminal.WaitForExit(), c.status);
    ExpectTerminalGivenBack(terminal);
  }
}

TEST(TerminalFaults, ClosingTheWindowDuringAnEntryEndsTheProgram) {
  TmuxTerminal terminal({kProgram});
  ToPeakFromRmsField(terminal, "12");
  const int pid = terminal.ProgramPid();
  terminal.CloseWindow();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Ended(pid) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(Ended(pid)) << "the program outlived its terminal";
}

// Nothing but the one line on standard error, which is the terminal here,
// on row 1 or, where `lastRow` allows, a row below it (the terminal's own
// echo of a key typed while it is in its usual modes moves the cursor).
void ExpectOnlyLine(TmuxTerminal& terminal, const std::string& line, int lastRow = 1) {
  const TerminalScreen screen = terminal.WaitFor(line);
  for (int row = 1; row <= lastRow; ++row) {
    TerminalScreen rest = screen;
    rest.cells[row - 1].fill(testing::TerminalCell{});
    if (screen.Row(row).starts_with(line) && Blank(rest)) {
      return;
    }
  }
  ADD_FAILURE() << FormatMap(screen.Map());
}

TEST(TerminalFaults, WithStandardOutputClosedTheProgramEndsSayingSo) {
  TmuxTerminal terminal({"/bin/sh", "-c", std::string("exec ") + kProgram + " >&-"});
  EXPECT_EQ(terminal.WaitForExit(), 128 + SIGHUP);
  ExpectOnlyLine(terminal, "quadrell: standard output is closed");
  ExpectTerminalGivenBack(terminal);
}

// Waits until the program has taken the pane's terminal out of its own
// modes (or has already ended), so that a key typed then is not echoed by
// the terminal itself.
void WaitForTheProgramsModes(TmuxTerminal& terminal) {
  for (int tries = 0; tries < 1000; ++tries) {
    const std::string before = terminal.TtyBefore();
    if (!terminal.TtyAfter().empty() || (!before.empty() && terminal.TtyNow() != before)) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the program never took the terminal over";
}

TEST(TerminalFaults, WhenTheScreensPipeClosesTheProgramEndsSayingSo) {
  // The first frame fills the pipe's reader; the next one, after ENTER,
  // finds it gone. Nothing of the program is on the pane, so ENTER waits
  // for raw mode: typed sooner, the terminal's echo would move the line.
  TmuxTerminal terminal(
      {"/bin/bash", "-c", std::string("set -o pipefail; ") + kProgram + " | head -c 1 >/dev/null"});
  WaitForTheProgramsModes(terminal);
  EXPECT_EQ(terminal.TypeUntilExit("\r"), 128 + SIGPIPE);
  // An ENTER that meets the terminal in its usual modes (just before the
  // program has it, or as it gives it back) is echoed by the terminal.
  ExpectOnlyLine(terminal, "quadrell: standard output was closed", 2);
  ExpectTerminalGivenBack(terminal);
}

TEST(TerminalFaults, AResizeInTheMiddleOfAnEntryLosesNeitherTheTextNorTheScreen) {
  TmuxTerminal terminal({kProgram});
  ToPeakFromRmsField(terminal, "12");
  terminal.Resize(80, 24);
  terminal.WaitFor("QUADRELL needs a terminal of 80 columns by 25 rows");
  terminal.Type("0");  // waits while the terminal is too small
  terminal.Resize(100, 30);
  terminal.WaitFor("=  120");
  terminal.Resize(80, 25);
  terminal.WaitFor("=  120");
  terminal.Press("Enter");
  EXPECT_TRUE(terminal.Shows("peak_from_rms_result.map"));
  terminal.Press("Enter");
  terminal.WaitFor("Make a selection from the MAIN MENU");
  terminal.Type("8");
  terminal.Press("Enter");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  ExpectTerminalGivenBack(terminal);
}

// The characters of a paste arrive together and are placed in groups of 16:
// the group that would pass 255 is refused whole, with the bell, and so is
// every one after it. How the terminal splits the paste decides where the
// text stops, between 240 and 255 characters.
TEST(TerminalFaults, APasteOf1000CharactersKeepsAtMost255AndTheScreenAroundThem) {
  TmuxTerminal terminal({kProgram});
  ToPeakFromRmsField(terminal, "");
  ASSERT_FALSE(terminal.BellRang());
  terminal.Type(std::string(1000, 'x'));
  const TerminalScreen screen = terminal.WaitUntilStill();

  int kept = 0;
  for (int cell = (kFieldRow - 1) * kScreenColumns + kFieldTyping - 1;
       cell < kScreenRows * kScreenColumns &&
       screen.cells[cell / kScreenColumns][cell % kScreenColumns].glyph == U'x';
       ++cell) {
    ++kept;
  }
  EXPECT_GE(kept, 240);
  EXPECT_LE(kept, 255);
  EXPECT_TRUE(terminal.BellRang());
  const int endRow = kFieldRow + (kFieldTyping - 1 + kept) / kScreenColumns;
  EXPECT_EQ(screen.cursor, std::make_pair(endRow, (kFieldTyping - 1 + kept) % kScreenColumns + 1));
  // Everything the echo does not cover is as the screen was drawn.
  EXPECT_EQ(screen.Row(1),
            "                              TALVERIN - QUADRELL                               ");
  EXPECT_EQ(screen.Row(7).substr(17, 44), "               PEAK FROM RMS                ");
  EXPECT_EQ(screen.Row(kFieldRow).substr(17, 35), " The RMS value (the number only)=  ");
  EXPECT_EQ(screen.Row(25),
            "       Provide the required parameters then <ENTER>;     <M> for MAIN MENU      ");

  // The entry goes on: the text is no number, so the field refuses it.
  terminal.Press("Enter");
  terminal.WaitFor("Can't be 0.");
  terminal.Press("Enter");
  terminal.WaitFor("The RMS value (the number only)=");
  EndWithOption8(terminal);
  ExpectTerminalGivenBack(terminal);
}

}  // namespace
}  // namespace quadrell
