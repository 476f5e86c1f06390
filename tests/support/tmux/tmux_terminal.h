// A real terminal for whole-program tests. The command runs in a detached
// tmux session of its own, on a private server (its own socket, no user
// configuration); keys are typed with send-keys and the screen is read back
// into the ScreenMap format, colours included.
//
// tmux 3.3 leaves out of `capture-pane -e` the blank cells that an erase
// made (CSI K, CSI J, CSI X), so a row blanked in a colour would come back
// without its colour. The session is therefore shown by a second tmux
// client, attached from the pane of a second private server with
// TERM=tmux-256color, and the screen is captured from that pane: there every
// blank is a real cell, written with its colours.
//
// Waiting is for a text to show and the screen to stop changing; the time
// limits only end a test that would otherwise hang.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_device.h"
#include "tests/support/tmux/terminal_capture.h"

namespace quadrell::testing {

class TmuxTerminal {
 public:
  // Runs `command` (program and arguments) in a window of columns x rows.
  explicit TmuxTerminal(const std::vector<std::string>& command, int columns = kScreenColumns,
                        int rows = kScreenRows);
  // Kills both private servers and removes their files.
  ~TmuxTerminal();
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  void Type(std::string_view text);  // literally, as typed characters
  void Press(std::string_view key);  // a tmux key name: Enter, Escape, BSpace, Left, C-c
  void Resize(int columns, int rows);
  void Signal(int signal);  // to the command's process
  // The command's process id.
  int ProgramPid() { return CommandPid(); }
  // The user closes the window: the pane's terminal goes away under the
  // command (and the pane with it, so its status is not written).
  void CloseWindow();

  TerminalScreen Capture();
  // The screen once `text` shows on it and it has stopped changing.
  TerminalScreen WaitFor(std::string_view text);
  TerminalScreen WaitUntilStill();
  // The screen once `wanted` holds for it and it has stopped changing;
  // `what` says what was waited for if it never comes.
  TerminalScreen WaitUntil(const std::function<bool(const TerminalScreen&)>& wanted,
                           std::string_view what);
  // Waits until the terminal shows the map `name` (tests/screens/), then
  // compares it, so a screen that never comes is reported with its
  // differences; blank cells are compared by their background.
  ::testing::AssertionResult Shows(const std::string& name);
  // The command's exit status, once it has ended.
  int WaitForExit();
  // Types `text` again and again until the command ends, for a program that
  // drops keys typed before it is ready for them; returns the exit status.
  int TypeUntilExit(std::string_view text);

  // The pane's own state, as tmux keeps it.
  bool BellRang();  // in the pane's window since it started
  bool CursorVisible();
  bool AutowrapOn();
  // `stty -g` of the pane's terminal just before the command, just after it,
  // and now.
  std::string TtyBefore() const;
  std::string TtyAfter() const;
  std::string TtyNow();
  // Bytes written to the pane's terminal as another program would.
  void WriteToPane(std::string_view bytes);

 private:
  std::string Inner(const std::vector<std::string>& arguments);
  std::string Outer(const std::vector<std::string>& arguments);
  std::string PaneFormat(const std::string& format);
  int CommandPid();

  std::filesystem::path directory_;
  std::string program_;
};

}  // namespace quadrell::testing
