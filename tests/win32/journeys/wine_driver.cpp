/*
 * Plays contract rows on the Windows program under wine, inside a tmux terminal, with the console
 * host between them. Start builds one shell command and opens the terminal, so it must come before
 * any call that types, resizes or looks at the screen. Driver and host talk through files in a
 * temporary directory: the host reports sizes and errors there and picks up resize requests, and
 * wine's log holds the bells. Finish waits for the exit and turns those files and the last screen
 * into the outcome.
 */
#include "tests/win32/journeys/wine_driver.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/contract/pty_driver.h"
#include "tests/win32/journeys/wine_programs.h"

namespace quadrell::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bounds the driver's own waiting loops. Resize throws when it runs out, while Start and Settle
// simply go on.
constexpr auto kGiveUp = std::chrono::seconds(20);
// The screen has settled once it has not changed for this long (longer
// than the endings' pause before they drop typed-ahead keys).
constexpr auto kQuiet = std::chrono::milliseconds(400);
// A buffer wider and much longer than the window, as Windows' own console
// keeps it.
constexpr int kBufferWiderBy = 40;
constexpr int kBufferRows = 300;

// Quotes an argument for /bin/sh. Nothing can be escaped inside single quotes, so a quote in the
// text closes them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// The file's text, without the carriage returns of Windows' line ends.
std::string Text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string result = text.str();
  std::erase(result, '\r');
  return result;
}

// A file that does not exist yet gives no lines rather than an error, which Running relies on.
std::vector<std::string> Lines(const fs::path& file) {
  std::istringstream text(Text(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The keys of a key script, each as a script of its own: a character, a
// named key in braces, or "{{" for a brace.
std::vector<std::string> EachKey(std::string_view script) {
  std::vector<std::string> keys;
  for (std::size_t at = 0; at < script.size();) {
    std::size_t length = 1;
    if (script[at] == '{') {
      // A named key runs to its closing brace, so "{Enter}1" gives a length of 6 - 0 + 1 = 7 and
      // then "1". The script must close each brace it opens, since the loop moves on by this
      // length.
      length = script.substr(at).starts_with("{{") ? 2 : script.find('}', at) - at + 1;
    }
    keys.emplace_back(script.substr(at, length));
    at += length;
  }
  return keys;
}

// The host polls for the file and reads it as soon as it appears. Renaming a finished file into
// place keeps it from reading half a size, such as 80x2 for 80x25.
void WriteWhole(const fs::path& file, const std::string& text) {
  const fs::path part = file.string() + ".part";
  std::ofstream(part, std::ios::binary) << text;
  fs::rename(part, file);
}

}  // namespace

WineDriver::WineDriver(std::string program, std::string host)
    : program_(std::move(program)), host_(std::move(host)) {
  // mkdtemp writes the name it chose over the X's, so the string must be writable and afterwards
  // holds the directory's path.
  std::string pattern = (fs::temp_directory_path() / "quadrell-wine-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a directory for the wine driver");
  }
  directory_ = pattern;
}

WineDriver::~WineDriver() {
  // The terminal goes first, because its command writes into the directory removed next.
  terminal_.reset();
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

// An empty answer means the row can be played; otherwise it is the reason the test gives for
// skipping. Ask before Start, since Signal and Close only throw.
std::string WineDriver::CannotPlay(const ContractRow& row) const {
  if (row.needsSignals) {
    return "Windows has no POSIX signals; its control events (Ctrl+Break, logging off) are "
           "played on the device in win32_tests";
  }
  const bool closes = std::any_of(row.steps.begin(), row.steps.end(), [](const ContractStep& s) {
    return s.kind == ContractStep::Kind::kClose;
  });
  if (closes) {
    return "under wine a terminal's hang-up ends the wine process by SIGHUP before its console "
           "sees anything; closing a console window is CTRL_CLOSE_EVENT, played on the device in "
           "win32_tests";
  }
  return "";
}

void WineDriver::Start(const ContractStart& start) {
  const std::string columns = std::to_string(start.size.columns + kBufferWiderBy);
  std::string line = "WINEDEBUG=-all,fixme+console exec wine " + Quoted(host_) +
                     " --buffer=" + columns + "x" + std::to_string(kBufferRows) +
                     " --sizes=" + Quoted(WinePath(File("sizes").string())) +
                     " --resize-from=" + Quoted(WinePath(File("resize").string())) +
                     " --errors-to=" + Quoted(WinePath(File("errors").string())) + " " +
                     Quoted(WinePath(program_));
  if (!start.pipedKeys.empty()) {
    std::ofstream(File("keys"), std::ios::binary) << XtermBytes(start.pipedKeys);
    // The pipe goes in front before any redirection is added at the end, so those apply to wine
    // and not to cat.
    line = "cat " + Quoted(File("keys").string()) + " | " + line;
  }
  if (start.outputToFile) {
    line += " > " + Quoted(File("out").string());
  }
  line += " 2> " + Quoted(File("wine.log").string());
  terminal_ = std::make_unique<TmuxTerminal>(std::vector<std::string>{"/bin/sh", "-c", line},
                                             start.size.columns, start.size.rows);
  // Keys typed before wine's console has the terminal would be the
  // terminal's own to echo.
  if (start.pipedKeys.empty()) {
    for (const auto giveUp = Clock::now() + kGiveUp; Clock::now() < giveUp;) {
      const std::string before = terminal_->TtyBefore();
      // The console has taken over once the terminal's state differs from the one before it; while
      // that is still empty there is nothing to compare.
      if (!before.empty() && terminal_->TtyNow() != before) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

// Typed apart, as a person types: each key is read on its own.
void WineDriver::Type(std::string_view keys) {
  for (const std::string& key : EachKey(keys)) {
    terminal_->Type(XtermBytes(key));
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

// The whole script goes out in one call, so several keys can be waiting when the program reads,
// unlike the spaced keys of Type.
void WineDriver::Paste(std::string_view keys) {
  terminal_->Type(XtermBytes(keys));
}

void WineDriver::Resize(ConsoleSize size) {
  // Wine's console does not follow its terminal, so both are resized: the tmux pane here, the
  // console by the host through the file. The host removes the file after resizing, so its absence
  // is the sign that the new size stands.
  terminal_->Resize(size.columns, size.rows);
  WriteWhole(File("resize"), std::to_string(size.columns) + "x" + std::to_string(size.rows));
  for (const auto giveUp = Clock::now() + kGiveUp; fs::exists(File("resize"));) {
    if (Clock::now() > giveUp) {
      throw std::runtime_error("the console host never resized the console");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void WineDriver::Signal(int) {
  throw std::logic_error("the wine driver plays no row with signals");
}

void WineDriver::Close() {
  throw std::logic_error("the wine driver plays no row that closes the console");
}

// Each change of cells or cursor restarts the quiet period, so a last change at 100 ms means a
// return no sooner than 500 ms. A screen that never rests ends the wait at the time limit, without
// an error.
void WineDriver::Settle() {
  TerminalScreen seen = terminal_->Capture();
  for (auto quietSince = Clock::now(), giveUp = Clock::now() + kGiveUp; Clock::now() < giveUp;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const TerminalScreen now = terminal_->Capture();
    if (now.cells != seen.cells || now.cursor != seen.cursor) {
      seen = now;
      quietSince = Clock::now();
    } else if (Clock::now() - quietSince >= kQuiet) {
      return;
    }
  }
}

// The host writes the console's size a second time once the program has
// ended.
bool WineDriver::Running() {
  // Keys just sent may be about to end the program, so it gets time to do so before the file is
  // read.
  Settle();
  return Lines(File("sizes")).size() < 2;
}

// Takes the screen as it is at this moment; call Settle first if output may still be coming.
ScreenMap WineDriver::Screen() {
  return terminal_->Capture().Map();
}

ContractOutcome WineDriver::Finish() {
  ContractOutcome outcome{
      .status = -1, .errors = {}, .bells = {}, .errorLineColumn = {}, .sizeKept = {}};
  try {
    // The wait must come before the files are read: the host finishes the error file and writes
    // the second size line before it exits. If the wait fails, status stays -1, the message stands
    // in for the errors and the other fields stay empty.
    outcome.status = terminal_->WaitForExit();
  } catch (const std::runtime_error& never) {
    outcome.errors = never.what();
    return outcome;
  }
  outcome.errors = Text(File("errors"));
  int bells = 0;
  for (const std::string& line : Lines(File("wine.log"))) {
    bells += line.find("write_console beep") != std::string::npos ? 1 : 0;
  }
  outcome.bells = bells;
  // The first line of standard error as the console shows it.
  const std::string first = outcome.errors.substr(0, outcome.errors.find('\n'));
  const TerminalScreen screen = terminal_->WaitUntilStill();
  // An empty text would be found at once at column 1 of row 1, so without an error line the search
  // is skipped and the column stays empty.
  for (int row = 1; !first.empty() && row <= kScreenRows; ++row) {
    if (const std::size_t at = screen.Row(row).find(first); at != std::string::npos) {
      // find counts from 0 and columns from 1, so a line at the left edge gives 1.
      outcome.errorLineColumn = static_cast<int>(at) + 1;
      break;
    }
  }
  const std::vector<std::string> sizes = Lines(File("sizes"));
  // Without both lines there is nothing to compare, and sizeKept stays empty instead of claiming a
  // change.
  if (sizes.size() == 2) {
    outcome.sizeKept = sizes[0] == sizes[1];
  }
  return outcome;
}

}  // namespace quadrell::testing
