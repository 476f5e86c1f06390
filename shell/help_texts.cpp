// The texts of --help after the usage line, one for each kind of platform.
#include "shell/options.h"

#include <string>
#include <string_view>

namespace quadrell {
namespace {

// What every platform's text says alike.
constexpr std::string_view kAbout = R"(
A full-screen power-supply design calculator on an 80x25 colour screen:
PEAK, RMS and DC average conversions and the ripple frequency.
)";
// The keys as a terminal or a desktop writes them (Windows says Ctrl+).
constexpr std::string_view kUsing = R"(
ENTER on the title screen leads to the main menu; type 1 to 8 and ENTER.
At every value field and at the Y/N question, M returns to the menu.
Line entry: Backspace, Del, Left, Right, Home, End, Ctrl-Left, Ctrl-Right,
Ctrl-End (erase to the end), Ins (insert mode), Esc (erase the line);
Ctrl-C breaks off.
)";
// Each piece opens and closes with a line break, since a raw string keeps the one right after its
// bracket; joined pieces are therefore parted by one blank line, and so is the usage line from
// kAbout.
constexpr std::string_view kOptions = R"(
  --help     show this text and exit
  --version  show the version and exit
)";

}  // namespace

// AnswerArguments takes this text as its default, so an entry that passes no help of its own shows
// the terminal's words.
HelpText TerminalHelp() {
  return {std::string(kAbout) + std::string(kUsing) + R"(
Exit status: 0 after option 8 (Exit this program); 255 after a number that
cannot be held; 130 after Ctrl-C; 128 + N after signal N (129 when the
terminal is closed); 1 when piped keys run out or TERM names no terminal
that can place the cursor; 2 for an unexpected argument.
)" + std::string(kOptions) +
          R"(
The manual: man quadrell
)"};
}

// kUsing is left out here: the keys are spelled out again with Ctrl+ and stand after the window's
// size. A change to the line-entry keys has to be made in both places.
HelpText WindowsConsoleHelp() {
  // The statuses follow 128 + N here too: 129 is 128 + 1, 130 is 128 + 2 and 143 is 128 + 15.
  return {std::string(kAbout) + R"(
It needs a console window of at least 80 columns by 25 rows; a smaller one
shows a notice until it is made larger (drag its border, or set the window
size in the console's Properties, on the Layout tab).
ENTER on the title screen leads to the main menu; type 1 to 8 and ENTER.
At every value field and at the Y/N question, M returns to the menu.
Line entry: Backspace, Del, Left, Right, Home, End, Ctrl+Left, Ctrl+Right,
Ctrl+End (erase to the end), Ins (insert mode), Esc (erase the line);
Ctrl+C or Ctrl+Break breaks off.

Exit status: 0 after option 8 (Exit this program); 255 after a number that
cannot be held; 130 after Ctrl+C or Ctrl+Break; 129 when the console window
is closed; 143 when Windows logs off or shuts down; 1 when keys from a file
or a pipe run out, or the console cannot be read or written; 2 for an
unexpected argument.
)" + std::string(kOptions) +
          R"(
The manual: quadrell.txt, beside quadrell.exe
)"};
}

// Shares kAbout, kUsing and kOptions with TerminalHelp, so a change to one of these shows in both;
// the window's keys and the exit statuses are its own text.
HelpText DesktopWindowHelp() {
  return {std::string(kAbout) + std::string(kUsing) + R"(
The window's own keys: Alt-Enter or F11 full screen and back, Alt-A the
4:3 picture of a VGA monitor and back. Drag with the left button to select
cells (they go to the primary selection); Ctrl-Shift-C copies them.
Ctrl-Shift-V and Shift-Ins paste the clipboard, the middle button the
primary selection, as typed keys (the first line only, without ENTER).

Exit status: 0 after option 8 (Exit this program); 255 after a number that
cannot be held; 130 after Ctrl-C; 128 + N after signal N (129 when the
window is closed or its display is lost); 1 when no window can be opened;
2 for an unexpected argument.
)" + std::string(kOptions) +
          R"(
The manual: man quadrell
)"};
}

}  // namespace quadrell
