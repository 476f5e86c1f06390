/*
 * Runs a command in a tmux pane, feeds it keys and turns what the pane shows into a grid of cells.
 * Every tmux call goes through Run: Inner talks to the server that holds the command, for keys and
 * pane state, and Outer to the one whose pane displays that session, for resizing and capturing.
 * Capture hands the text to ParseCapture, and WaitUntil repeats Capture until the result settles.
 * The constructor's shell script and the waiting methods share files in directory_: before, after
 * and status, where status appearing means the command has ended.
 */
#include "tests/support/tmux_terminal.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace quadrell::testing {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Generous: sanitizer builds under a parallel ctest are slow. Only a hang
// ever reaches these.
constexpr auto kPatience = std::chrono::seconds(20);
// Capture starts two tmux processes, so one round of WaitUntil takes longer than this pause.
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// The screen counts as still after this long without a change.
constexpr auto kStillFor = std::chrono::milliseconds(150);

// A target name means something only on its own server: this one on the inner socket, the next one
// on the outer.
constexpr const char* kInnerSession = "program";
constexpr const char* kOuterSession = "viewer";

// The status is the exit code, or 128 plus the signal number. Inner and Outer pass on only the
// output, which includes tmux's error messages.
struct Outcome {
  int status = -1;
  std::string output;
};

// The environment for every tmux: the test's own, without any tmux that the
// tests may be running inside.
std::vector<std::string> ToolEnvironment() {
  // The prefixes include the equals sign, so that only these two variables go and one such as
  // TMUX_TMPDIR stays.
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable = *entry;
    if (!variable.starts_with("TMUX=") && !variable.starts_with("TMUX_PANE=")) {
      variables.emplace_back(variable);
    }
  }
  return variables;
}

// The result borrows the strings' own buffers and ends with the null that exec-style calls need.
// The vector must outlive it, and its strings must not change meanwhile.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) {
    pointers.push_back(s.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Runs a program to its end; its standard output and error come back together.
Outcome Run(std::vector<std::string> argv) {
  // output[0] is the end read here, output[1] the end the child writes to.
  int output[2];
  if (pipe(output) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these out in the order added: the write end has to be copied onto standard
  // output and error before the original is closed.
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[1]);
  // With an empty input the child can neither wait for the test's own terminal nor take keys from
  // it.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> environment = ToolEnvironment();
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> env = Pointers(environment);
  pid_t pid = 0;
  // The error number is the return value, not errno, so it is kept until the cleanup below is
  // done.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // Must come before the reading: while this copy of the write end is open, read would never
  // report the end of the output.
  close(output[1]);
  Outcome outcome;
  if (failed == 0) {
    char buffer[4096];
    ssize_t count;
    // Everything is read before waitpid, because a child that fills the pipe blocks until someone
    // reads. A read broken off by a signal is tried again.
    while ((count = read(output[0], buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
      if (count > 0) {
        outcome.output.append(buffer, static_cast<std::size_t>(count));
      }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // As a shell reports it: a process killed by signal 9 gives 137.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(output[0]);
  // Thrown only now, when both pipe ends are closed, so a failed start leaves no descriptor open.
  if (failed != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
  }
  return outcome;
}

// Only a single quote needs care inside single quotes: it's becomes 'it'\''s', which closes the
// string, adds an escaped quote and opens it again. The result can itself be quoted again, as the
// constructor does.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// A file that cannot be opened gives an empty string. Line ends at the end are dropped, but null
// bytes inside are kept, which CommandPid needs for cmdline.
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

// Colours as tmux writes them in a capture, back to the text palette.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The colours and attributes in force while a capture is read.
struct Rendition : TerminalCell {
  // Codes act from left to right on what is already in force. 0;34;47 clears everything, then sets
  // foreground 1 and background 7, which attribute() packs as 0x71. A code with no place in a text
  // attribute sets `other`, and that lasts until the next 0.
  void Apply(const std::vector<int>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const int code = codes[i];
      if (code == 0) {
        *this = Rendition{};
      } else if (code == 5) {
        blink = true;
      } else if (code == 25) {
        blink = false;
      } else if (code >= 30 && code <= 37) {
        foreground = kAnsiToPc[code - 30];
      } else if (code >= 90 && code <= 97) {
        // The bright half of the palette: 91 gives 8 + 4 = 12.
        foreground = 8 + kAnsiToPc[code - 90];
      } else if (code == 39) {
        foreground.reset();
      } else if (code >= 40 && code <= 47) {
        // An attribute has three bits for the background, so there is no bright branch here and
        // codes 100 to 107 end up as `other`.
        background = kAnsiToPc[code - 40];
      } else if (code == 49) {
        background.reset();
      } else if ((code == 38 || code == 48) && i + 1 < codes.size()) {
        // 256 colours (5;n) or direct colour (2;r;g;b): the first 16 of
        // the 256 are the palette; anything else has no text attribute.
        const bool indexed = codes[i + 1] == 5 && i + 2 < codes.size();
        // For 38;5;9, n is 9 and the foreground becomes 8 + 4 = 12. 48;5;9 is over the
        // background's limit of 8 and sets `other` instead.
        const int n = indexed ? codes[i + 2] : -1;
        std::optional<int>& target = code == 38 ? foreground : background;
        if (indexed && n >= 0 && n < (code == 38 ? 16 : 8)) {
          target = n < 8 ? kAnsiToPc[n] : 8 + kAnsiToPc[n - 8];
        } else {
          other = true;
        }
        // Steps over the colour's arguments, so that they are not read as codes of their own; the
        // loop's increment accounts for the 38 or 48.
        i += indexed ? 2 : 4;
      } else {
        other = true;
      }
    }
  }
};

// An empty field counts as 0, so an empty string gives one 0, a full reset, and "1;" gives 1 and
// 0. The caller passes only digits and separators.
std::vector<int> SgrCodes(std::string_view parameters) {
  std::vector<int> codes;
  int value = 0;
  for (const char c : parameters) {
    if (c == ';' || c == ':') {
      codes.push_back(value);
      value = 0;
    } else {
      value = value * 10 + (c - '0');
    }
  }
  codes.push_back(value);
  return codes;
}

// The lead byte carries the length and the top bits, each further byte six more: U+00E9 becomes C3
// A9.
std::string Utf8(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

// Expects UTF-8 and gives each code point one column. Cells that the capture does not reach keep
// their defaults, and the cursor is left for Capture to fill in.
TerminalScreen ParseCapture(std::string_view capture) {
  TerminalScreen screen;
  Rendition rendition;  // carries on from one line to the next, as tmux writes it
  int row = 0;
  int column = 0;
  for (std::size_t i = 0; i < capture.size();) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\n') {
      ++row;
      column = 0;
      ++i;
      continue;
    }
    if (byte == 0x1B && i + 1 < capture.size() && capture[i + 1] == '[') {
      // `end` is the sequence's final byte. Only m changes colours; a sequence with another ending
      // is skipped, and one cut off by the end of the capture uses up the rest.
      const std::size_t end = capture.find_first_not_of("0123456789;:", i + 2);
      if (end != std::string_view::npos && capture[end] == 'm') {
        rendition.Apply(SgrCodes(capture.substr(i + 2, end - i - 2)));
      }
      i = end == std::string_view::npos ? capture.size() : end + 1;
      continue;
    }
    // The lead byte tells the length: C3 A9 has length 2, and 0x03 shifted by six with 0x29 added
    // gives 0xE9.
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t glyph = length == 1   ? byte
                     : length == 2 ? byte & 0x1F
                     : length == 3 ? byte & 0x0F
                                   : byte & 0x07;
    // The second test stops at the end of a cut-off character; `i` then passes the end and the
    // outer loop finishes.
    for (int k = 1; k < length && i + k < capture.size(); ++k) {
      glyph = (glyph << 6) | (static_cast<unsigned char>(capture[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    // A pane larger than the grid is read to its end, but what lies outside the grid is not
    // stored.
    if (row < kScreenRows && column < kScreenColumns) {
      TerminalCell& cell = screen.cells[row][column];
      // Copies the colours in force, and with them the rendition's own glyph, so the real glyph
      // must be set afterwards.
      cell = rendition;
      cell.glyph = glyph;
    }
    ++column;
  }
  return screen;
}

// Bit 7 is blink, bits 4 to 6 the background, bits 0 to 3 the foreground: blinking 15 on 1 is
// 0x9F. A default colour has no number, so such a cell has no attribute.
std::optional<std::uint8_t> TerminalCell::attribute() const {
  if (!foreground || !background || other) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>((blink ? 0x80 : 0) | (*background << 4) | *foreground);
}

// A cell without an attribute gets '?' for its colour.
ScreenMap TerminalScreen::Map() const {
  ScreenMap map;
  for (int row = 0; row < kScreenRows; ++row) {
    for (const TerminalCell& cell : cells[row]) {
      const std::optional<std::uint8_t> attribute = cell.attribute();
      map.glyphs[row] += cell.glyph;
      map.colours[row] += attribute ? ColourLetter(*attribute) : '?';
    }
  }
  map.cursor = cursor;
  return map;
}

// A blank shows no foreground, so where its background is the wanted one it takes over the
// expected letter. With 0x1F expected, a blank of 7 on 1 matches, while one of 7 on 0 keeps its
// own letter and shows as a difference. `expected` must have full rows and columns.
ScreenMap TerminalScreen::Map(const ScreenMap& expected) const {
  ScreenMap map = Map();
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const TerminalCell& cell = cells[row][column];
      const std::optional<std::uint8_t> wanted = AttributeOfLetter(expected.colours[row][column]);
      if (cell.glyph == U' ' && !cell.other && wanted && cell.background == (*wanted >> 4 & 7)) {
        map.colours[row][column] = expected.colours[row][column];
      }
    }
  }
  return map;
}

// Rows count from 1, as the cursor's do; the number is not checked.
std::string TerminalScreen::Row(int row) const {
  std::string text;
  for (const TerminalCell& cell : cells[row - 1]) {
    text += Utf8(cell.glyph);
  }
  return text;
}

// Looks within single rows, so text wrapped onto a second row is not found. An empty text is found
// at once, which WaitUntilStill relies on.
bool TerminalScreen::Contains(std::string_view text) const {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (Row(row).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// An empty command throws at at(0), before anything has been created. The program name is kept
// exactly as given, for CommandPid to compare.
TmuxTerminal::TmuxTerminal(const std::vector<std::string>& command, int columns, int rows)
    : program_(command.at(0)) {
  std::string pattern = (fs::temp_directory_path() / "quadrell-tmux-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, hence the modifiable string.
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
                             "/status.part " + dir + "/status; exec sleep 1000000)";
  // The script is quoted a second time because /bin/sh parses this line before bash does. The two
  // options keep the user's startup files from changing the terminal or the prompt.
  const std::string shell = "exec bash --norc --noprofile -i -c " + ShellQuoted(script);
  const std::string width = std::to_string(columns);
  const std::string height = std::to_string(rows);
  const auto setUp = [&](const std::vector<std::string>& newSession) {
    // Each ";" argument ends one tmux command, so the options are in force when new-session makes
    // the pane, all in a single call. With the status line off the pane has every row of the
    // window.
    std::vector<std::string> arguments = {"-f", "/dev/null",        "start-server",  ";", "set",
                                          "-g", "status",           "off",           ";", "set",
                                          "-g", "default-terminal", "tmux-256color", ";", "set",
                                          "-g", "default-shell",    "/bin/sh",       ";"};
    arguments.insert(arguments.end(), newSession.begin(), newSession.end());
    return arguments;
  };
  // The inner session must exist before the viewer starts, since the viewer's pane attaches to it
  // at once.
  Inner(setUp({"new-session", "-d", "-s", kInnerSession, "-x", width, "-y", height, shell}));
  Outer(setUp({"new-session", "-d", "-s", kOuterSession, "-x", width, "-y", height,
               "exec tmux -u -S " + ShellQuoted(dir + "/inner") + " attach -t " + kInnerSession}));
}

// No exception may leave a destructor, so a failure to start tmux is swallowed and remove_all
// reports through an error code. The directory holds both sockets and goes last.
TmuxTerminal::~TmuxTerminal() {
  try {
    Outer({"kill-server"});
    Inner({"kill-server"});
  } catch (...) {
  }
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

// -S selects the private server by its socket path, and -u makes tmux use UTF-8 whatever the
// locale. The call returns when the tmux client has ended.
std::string TmuxTerminal::Inner(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-u", "-S", (directory_ / "inner").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Run(argv).output;
}

std::string TmuxTerminal::Outer(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-u", "-S", (directory_ / "outer").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return Run(argv).output;
}

// The newline that tmux prints is cut off, so callers can compare the value with "1" or use it as
// a path.
std::string TmuxTerminal::PaneFormat(const std::string& format) {
  std::string value = Inner({"display-message", "-p", "-t", kInnerSession, format});
  while (!value.empty() && value.back() == '\n') {
    value.pop_back();
  }
  return value;
}

// With -l the word Enter is typed as five letters, and "--" lets the text begin with a dash.
void TmuxTerminal::Type(std::string_view text) {
  Inner({"send-keys", "-t", kInnerSession, "-l", "--", std::string(text)});
}

void TmuxTerminal::Press(std::string_view key) {
  Inner({"send-keys", "-t", kInnerSession, std::string(key)});
}

// The viewer's window is resized, not the command's: the attached client takes the new size and
// the inner session follows it.
void TmuxTerminal::Resize(int columns, int rows) {
  Outer({"resize-window", "-t", kOuterSession, "-x", std::to_string(columns), "-y",
         std::to_string(rows)});
}

void TmuxTerminal::CloseWindow() {
  Inner({"kill-session", "-t", kInnerSession});
}

// The cells come from the viewer's pane but the cursor from the command's. These are two calls at
// different moments, so one capture may mix two states; WaitUntil returns only a screen that has
// repeated itself. -N keeps the spaces at the ends of lines.
TerminalScreen TmuxTerminal::Capture() {
  TerminalScreen screen =
      ParseCapture(Outer({"capture-pane", "-p", "-e", "-N", "-t", kOuterSession}));
  int x = 0;
  int y = 0;
  // tmux counts from 0 with the column first, the screen from 1 with the row first: "5 0" becomes
  // row 1, column 6.
  std::istringstream(PaneFormat("#{cursor_x} #{cursor_y}")) >> x >> y;
  screen.cursor = {y + 1, x + 1};
  return screen;
}

namespace {

// The cursor counts too, so a cursor that still moves over unchanged text keeps the screen from
// being still.
bool SameScreenState(const TerminalScreen& a, const TerminalScreen& b) {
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

TerminalScreen TmuxTerminal::WaitUntil(const std::function<bool(const TerminalScreen&)>& wanted,
                                       std::string_view what) {
  const Clock::time_point giveUp = Clock::now() + kPatience;
  TerminalScreen screen = Capture();
  // Starts with the first capture, so even a screen that is right from the beginning is watched
  // for kStillFor.
  Clock::time_point changed = Clock::now();
  for (;;) {
    std::this_thread::sleep_for(kPollInterval);
    TerminalScreen next = Capture();
    // Any difference restarts the quiet time, and `wanted` is asked only after it has passed: a
    // last change at 40 ms means a return at 190 ms at the earliest.
    if (!SameScreenState(next, screen)) {
      screen = next;
      changed = Clock::now();
    } else if (Clock::now() - changed >= kStillFor && wanted(screen)) {
      return screen;
    }
    // Tested after the return above, so a screen that qualifies in the last round is still
    // accepted.
    if (Clock::now() > giveUp) {
      throw std::runtime_error("the terminal never showed " + std::string(what) + "; it shows:\n" +
                               FormatMap(screen.Map()));
    }
  }
}

TerminalScreen TmuxTerminal::WaitUntilStill() {
  return WaitFor("");
}

// The script renames the finished file to status, so once the name exists the number in it is
// complete. The pane outlives the command, so the screen can still be captured afterwards.
int TmuxTerminal::WaitForExit() {
  const Clock::time_point giveUp = Clock::now() + kPatience;
  while (!fs::exists(directory_ / "status")) {
    if (Clock::now() > giveUp) {
      throw std::runtime_error("the command did not end; the terminal shows:\n" +
                               FormatMap(Capture().Map()));
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  return std::stoi(ReadFile(directory_ / "status"));
}

int TmuxTerminal::TypeUntilExit(std::string_view text) {
  const Clock::time_point giveUp = Clock::now() + kPatience;
  while (!fs::exists(directory_ / "status") && Clock::now() < giveUp) {
    Type(text);
    // Waits up to 50 polls, about half a second, before typing again, and stops early once the
    // command has ended. If the time runs out, WaitForExit waits once more for its own limit and
    // then throws.
    for (int i = 0; i < 50 && !fs::exists(directory_ / "status"); ++i) {
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  return WaitForExit();
}

// The command is the process of the pane's session whose program is ours.
int TmuxTerminal::CommandPid() {
  // tmux starts the pane's process as the leader of a new session, so its process id is also the
  // session id sought below.
  const int session = std::stoi(PaneFormat("#{pane_pid}"));
  const Clock::time_point giveUp = Clock::now() + kPatience;
  for (;;) {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      // In /proc only the directories with all-digit names are processes.
      if (name.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      const std::string stat = ReadFile(entry.path() / "stat");
      // The program name stands in brackets and may itself hold spaces or brackets, so the fields
      // are read after the last one: "812 (my prog) S 800 812 700" gives S, parent 800, group 812,
      // session 700. A process that has ended meanwhile gives an empty text and is passed over.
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
      // Arguments are separated by null bytes, so c_str() ends after the first one, which must
      // equal program_ exactly.
      const std::string commandLine = ReadFile(entry.path() / "cmdline");
      if (std::string_view(commandLine.c_str()) == program_) {
        return std::stoi(name);
      }
    }
    if (Clock::now() > giveUp) {
      throw std::runtime_error("the command's process was not found");
    }
    // The shell may not have started the command yet, so the whole scan is repeated.
    std::this_thread::sleep_for(kPollInterval);
  }
}

void TmuxTerminal::Signal(int signal) {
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
  // The pane's terminal is named with -F because Run gives stty /dev/null as its input. Without
  // the newline the result can be compared with TtyBefore and TtyAfter.
  std::string settings = Run({"stty", "-g", "-F", PaneFormat("#{pane_tty}")}).output;
  while (!settings.empty() && settings.back() == '\n') {
    settings.pop_back();
  }
  return settings;
}

void TmuxTerminal::WriteToPane(std::string_view bytes) {
  // Bytes written to this side of the terminal reach tmux as output, as if the command had printed
  // them, not as typed keys. They are flushed when the stream closes on return.
  std::ofstream tty(PaneFormat("#{pane_tty}"), std::ios::binary);
  tty << bytes;
}

std::string TmuxTerminal::TtyBefore() const {
  return ReadFile(directory_ / "before");
}
// The script writes this file before it renames status, so it is complete once WaitForExit has
// returned.
std::string TmuxTerminal::TtyAfter() const {
  return ReadFile(directory_ / "after");
}

}  // namespace quadrell::testing
