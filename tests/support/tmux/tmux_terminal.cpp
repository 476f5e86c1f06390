/*
 * Runs a command in a real terminal made of two nested tmux servers and lets a test type, look and
 * wait. The inner server's pane holds the command; the outer server's pane holds a client attached
 * to the inner session. Keys and cursor queries go to the inner one, while cells and the bell are
 * read from the outer one, so they have passed through tmux's own drawing. The waiting methods
 * poll, either by repeated captures or by looking for the status file that the start script leaves
 * in a private directory. Methods that read saved results rely on the order in which that script
 * writes its files.
 */
#include "tests/support/tmux/tmux_terminal.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/tmux/run_program.h"

namespace quadrell::testing {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Generous: sanitizer builds under a parallel ctest are slow. Only a hang
// ever reaches these.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// The screen counts as still after this long without a change.
constexpr auto kStillFor = std::chrono::milliseconds(150);

constexpr const char* kInnerSession = "program";
constexpr const char* kOuterSession = "viewer";

// A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
// added and the quoting opened again: it's becomes 'it'\''s'.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// A file that cannot be opened reads as an empty string, which CommandPid relies on when a process
// ends between being listed and being read.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  std::string text = content.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

TmuxTerminal::TmuxTerminal(const std::vector<std::string>& command, int columns, int rows)
    : program_(command.at(0)) {
  // A socket's path must stay short (about 100 bytes at most).
  fs::path base = fs::temp_directory_path();
  // With 40 characters of base, 21 for the new directory and 6 for "/inner", a socket path reaches
  // 67 at most.
  if (base.string().size() > 40) {
    base = "/tmp";
  }
  std::string pattern = (base / "quadrell-tmux-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so `pattern` holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a directory for tmux");
  }
  directory_ = pattern;

  const std::string dir = directory_.string();
  std::string quotedCommand;
  for (const std::string& part : command) {
    quotedCommand += (quotedCommand.empty() ? "" : " ") + ShellQuoted(part);
  }
  // The status is written last, so that its presence means everything else
  // is there; the pane then stays open to be looked at. An interactive bash
  // runs it all as one job, so that the command has its own process group in
  // the terminal's foreground, as under a user's shell (a group without a
  // shell above it would not stop on SIGTSTP).
  const std::string script = "(stty -g > " + dir + "/before; " + quotedCommand + "; echo $? > " +
                             dir + "/status.part; stty -g > " + dir + "/after; mv " + dir +
                             "/status.part " + dir + "/status; exec sleep 300)";
  // The script already contains quoted parts; quoting it again as a whole keeps it one argument
  // for bash -c.
  const std::string shell = "exec bash --norc --noprofile -i -c " + ShellQuoted(script);
  const std::string width = std::to_string(columns);
  const std::string height = std::to_string(rows);
  const auto setUp = [&](const std::vector<std::string>& newSession) {
    // No shell sees these arguments, so the bare semicolons reach tmux as command separators. The
    // options come before new-session so that the session starts with them; without a status line
    // the pane fills the window, and inner and outer positions agree.
    std::vector<std::string> arguments = {"-f", "/dev/null",        "start-server",  ";", "set",
                                          "-g", "status",           "off",           ";", "set",
                                          "-g", "default-terminal", "tmux-256color", ";", "set",
                                          "-g", "default-shell",    "/bin/sh",       ";"};
    arguments.insert(arguments.end(), newSession.begin(), newSession.end());
    return arguments;
  };
  // The inner session must exist before the viewer attaches to it.
  Inner(setUp({"new-session", "-d", "-s", kInnerSession, "-x", width, "-y", height, shell}));
  Outer(setUp({"new-session", "-d", "-s", kOuterSession, "-x", width, "-y", height,
               "exec tmux -u -S " + ShellQuoted(dir + "/inner") + " attach -t " + kInnerSession}));
}

// The viewer goes first, then the server it shows, then the directory with their sockets.
// RunProgram can throw, and no exception may leave a destructor.
TmuxTerminal::~TmuxTerminal() {
  try {
    Outer({"kill-server"});
    Inner({"kill-server"});
  } catch (...) {
  }
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

std::string TmuxTerminal::Inner(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-u", "-S", (directory_ / "inner").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv).output;
}

std::string TmuxTerminal::Outer(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-u", "-S", (directory_ / "outer").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv).output;
}

// Asks about the inner pane, the one the program writes to, and strips the newline that tmux adds
// so that callers can compare the value directly.
std::string TmuxTerminal::PaneFormat(const std::string& format) {
  std::string value = Inner({"display-message", "-p", "-t", kInnerSession, format});
  while (!value.empty() && value.back() == '\n') {
    value.pop_back();
  }
  return value;
}

void TmuxTerminal::Type(std::string_view text) {
  // With -l the text is typed literally, even where it spells a key name, and the double dash lets
  // it begin with a hyphen.
  Inner({"send-keys", "-t", kInnerSession, "-l", "--", std::string(text)});
}

// Without -l tmux looks the word up as a key name, such as Enter or C-c.
void TmuxTerminal::Press(std::string_view key) {
  Inner({"send-keys", "-t", kInnerSession, std::string(key)});
}

// Only the viewer's window is resized; the inner session follows the size of its attached client,
// as it would in a real terminal window.
void TmuxTerminal::Resize(int columns, int rows) {
  Outer({"resize-window", "-t", kOuterSession, "-x", std::to_string(columns), "-y",
         std::to_string(rows)});
}

void TmuxTerminal::CloseWindow() {
  Inner({"kill-session", "-t", kInnerSession});
}

TerminalScreen TmuxTerminal::Capture() {
  TerminalScreen screen =
      ParseCapture(Outer({"capture-pane", "-p", "-e", "-N", "-t", kOuterSession}));
  int x = 0;
  int y = 0;
  std::istringstream(PaneFormat("#{cursor_x} #{cursor_y}")) >> x >> y;
  // tmux counts from 0 and gives x first, while the screen's cursor is row, then column, from 1.
  screen.cursor = {y + 1, x + 1};
  return screen;
}

namespace {

bool SameScreenState(const TerminalScreen& a, const TerminalScreen& b) {
  // A cursor that moves over unchanged cells still counts as a change and restarts the still time.
  if (a.cursor != b.cursor) {
    return false;
  }
  return a.cells == b.cells;
}

}  // namespace

TerminalScreen TmuxTerminal::WaitFor(std::string_view text) {
  return WaitUntil([text](const TerminalScreen& screen) { return screen.Contains(text); },
                   "\"" + std::string(text) + "\"");
}

// Accepts a screen only when it has been unchanged for kStillFor and `wanted` holds, so a
// half-drawn screen that happens to match is passed over. If the last change is seen at 400 ms,
// the earliest return is at 550 ms. After kPatience it throws with the last screen in the message.
TerminalScreen TmuxTerminal::WaitUntil(const std::function<bool(const TerminalScreen&)>& wanted,
                                       std::string_view what) {
  const Clock::time_point giveUp = Clock::now() + kPatience;
  TerminalScreen screen = Capture();
  Clock::time_point changed = Clock::now();
  for (;;) {
    std::this_thread::sleep_for(kPollInterval);
    TerminalScreen next = Capture();
    if (!SameScreenState(next, screen)) {
      screen = next;
      changed = Clock::now();
    } else if (Clock::now() - changed >= kStillFor && wanted(screen)) {
      return screen;
    }
    if (Clock::now() > giveUp) {
      throw std::runtime_error("the terminal never showed " + std::string(what) + "; it shows:\n" +
                               FormatMap(screen.Map()));
    }
  }
}

::testing::AssertionResult TmuxTerminal::Shows(const std::string& name) {
  const ScreenMap expected = LoadMap(name);
  // This first wait is outside the try, so a screen that never comes to rest throws instead of
  // returning a failed assertion.
  TerminalScreen screen = WaitUntilStill();
  try {
    screen = WaitUntil(
        [&](const TerminalScreen& s) {
          return static_cast<bool>(SameScreen(expected, s.Map(expected)));
        },
        name);
  } catch (const std::runtime_error&) {
    // A timeout is not passed on: a fresh capture goes to SameScreen, whose result then describes
    // the comparison to the test.
    screen = Capture();
  }
  return SameScreen(expected, screen.Map(expected));
}

TerminalScreen TmuxTerminal::WaitUntilStill() {
  // Every screen contains the empty text, so the still time alone decides.
  return WaitFor("");
}

int TmuxTerminal::WaitForExit() {
  const Clock::time_point giveUp = Clock::now() + kPatience;
  while (!fs::exists(directory_ / "status")) {
    if (Clock::now() > giveUp) {
      throw std::runtime_error("the command did not end; the terminal shows:\n" +
                               FormatMap(Capture().Map()));
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // The script renames the finished file into place, so once `status` exists its number is
  // complete.
  return std::stoi(ReadFile(directory_ / "status"));
}

// Sends the text again about every half second (50 polls of 10 ms) until the command ends, for a
// program that may drop or not yet await input. WaitForExit then starts a patience of its own, so
// a hang takes about 40 seconds to report.
int TmuxTerminal::TypeUntilExit(std::string_view text) {
  const Clock::time_point giveUp = Clock::now() + kPatience;
  while (!fs::exists(directory_ / "status") && Clock::now() < giveUp) {
    Type(text);
    for (int i = 0; i < 50 && !fs::exists(directory_ / "status"); ++i) {
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  return WaitForExit();
}

// The command is the process of the pane's session whose program is ours.
int TmuxTerminal::CommandPid() {
  // The pane's first process leads the terminal's session. Job control gives the command its own
  // process group but leaves it in that session, so the session number finds it.
  const int session = std::stoi(PaneFormat("#{pane_pid}"));
  const Clock::time_point giveUp = Clock::now() + kPatience;
  for (;;) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      const std::string stat = ReadFile(entry.path() / "stat");
      // The name in parentheses may itself hold spaces or parentheses, so the fields are counted
      // from the last one. After "42 (a) b)", the text " S 7 42 40" gives parent 7, group 42 and
      // session 40.
      const std::size_t afterName = stat.rfind(')');
      char state = 0;
      int parent = 0;
      int group = 0;
      int itsSession = 0;
      if (afterName == std::string::npos ||
          std::sscanf(stat.c_str() + afterName + 1, " %c %d %d %d", &state, &parent, &group,
                      &itsSession) != 4 ||
          itsSession != session) {
        continue;
      }
      const std::string commandLine = ReadFile(entry.path() / "cmdline");
      // Arguments in cmdline are separated by null bytes, so c_str() ends after the first. It must
      // equal the command's first word as given; a shell child that has not yet become the program
      // does not match, hence the polling.
      if (std::string_view(commandLine.c_str()) == program_) {
        return std::stoi(name);
      }
    }
    if (Clock::now() > giveUp) {
      throw std::runtime_error("the command's process was not found");
    }
    std::this_thread::sleep_for(kPollInterval);
  }
}

void TmuxTerminal::Signal(int signal) {
  // A positive pid signals that one process, not its whole group as a key like Ctrl-C would.
  if (kill(CommandPid(), signal) != 0) {
    throw std::runtime_error("cannot signal the command");
  }
}

// The program's pane is the current one of a watched window, where tmux
// keeps no bell flag; the watching client passes the bell on to the viewer's
// pane, whose window nobody watches.
bool TmuxTerminal::BellRang() {
  std::string flag = Outer({"display-message", "-p", "-t", kOuterSession, "#{window_bell_flag}"});
  return flag.starts_with("1");
}
bool TmuxTerminal::CursorVisible() {
  return PaneFormat("#{cursor_flag}") == "1";
}
bool TmuxTerminal::AutowrapOn() {
  return PaneFormat("#{wrap_flag}") == "1";
}

std::string TmuxTerminal::TtyNow() {
  // The settings are read from outside while the program runs, and trimmed like the saved ones so
  // that they compare equal to TtyBefore when nothing differs.
  std::string settings = RunProgram({"stty", "-g", "-F", PaneFormat("#{pane_tty}")}).output;
  while (!settings.empty() && settings.back() == '\n') {
    settings.pop_back();
  }
  return settings;
}

// Bytes written to the pane's device reach tmux as output, as if the program had printed them, not
// as typed keys. The stream's destructor flushes them before the method returns.
void TmuxTerminal::WriteToPane(std::string_view bytes) {
  std::ofstream tty(PaneFormat("#{pane_tty}"), std::ios::binary);
  tty << bytes;
}

std::string TmuxTerminal::TtyBefore() const {
  return ReadFile(directory_ / "before");
}
// Call this after WaitForExit: the script writes `after` before `status` appears, and until then
// the result may be empty.
std::string TmuxTerminal::TtyAfter() const {
  return ReadFile(directory_ / "after");
}

}  // namespace quadrell::testing
