// The command line of every program entry: --help and --version, and
// nothing else. The calculator itself takes no arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quadrell {

inline constexpr int kUsageStatus = 2;

// What to print instead of running the program, and the status to end with.
struct ArgumentsAnswer {
  int status = 0;
  std::string out;     // for standard output
  std::string errors;  // for standard error
};

// What --help says after its usage line: the program, its keys, its exit
// statuses and where its manual is, in the words of the platform it runs
// on.
struct HelpText {
  std::string text;
};
// On a terminal, and in a desktop window: signals, TERM, man.
HelpText TerminalHelp();
// On the Windows console: its window, Ctrl+Break, logging off, the manual
// beside the program.
HelpText WindowsConsoleHelp();
// In quadrell-window: the terminal's words, with the window's own keys
// (full screen, the 4:3 picture, select, copy and paste) and its endings.
HelpText DesktopWindowHelp();

// Nothing when there is no argument: the program runs. `program` is the
// name the usage shows.
std::optional<ArgumentsAnswer> AnswerArguments(std::string_view program,
                                               const std::vector<std::string_view>& arguments,
                                               HelpText help = TerminalHelp());

// Writes the answer to standard output and standard error, touching no
// terminal mode; returns its status. For the program entries.
int Print(const ArgumentsAnswer& answer);

}  // namespace quadrell
