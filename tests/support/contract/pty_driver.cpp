/*
 * Runs the program as a child process on a pseudo-terminal and plays the user from the far side.
 * One thread collects what the terminal receives, as raw bytes and as a screen model; another
 * keeps standard error, which has its own pipe, and copies it to the terminal so that it shows
 * there too. Both write under one mutex, which Settle, Screen and Finish take to read. Nothing
 * tells the driver that the program waits for a key, so Settle goes by silence instead.
 */
#include "tests/support/contract/pty_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/maps/key_script.h"

namespace quadrell::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(20);
// The screen has settled once nothing has come for this long (longer than
// the endings' pause before they drop typed-ahead keys).
constexpr auto kQuiet = std::chrono::milliseconds(400);

void SetSize(int fd, ConsoleSize size) {
  winsize window{};
  window.ws_col = static_cast<unsigned short>(size.columns);
  window.ws_row = static_cast<unsigned short>(size.rows);
  ioctl(fd, TIOCSWINSZ, &window);
}

// Backspace goes out as DEL (0x7f), other characters as their own byte. Of the extended keys just
// the four arrows are known; another one in a script throws.
std::string KeyBytes(Key key) {
  if (key.IsChar()) {
    return key.IsChar('\b') ? std::string("\x7f") : std::string(1, static_cast<char>(key.code()));
  }
  switch (key.extended()) {
    case ExtendedKey::kUp:
      return "\x1b[A";
    case ExtendedKey::kDown:
      return "\x1b[B";
    case ExtendedKey::kRight:
      return "\x1b[C";
    case ExtendedKey::kLeft:
      return "\x1b[D";
    default:
      throw std::invalid_argument("a key the contract's terminal does not type");
  }
}

}  // namespace

std::string XtermBytes(std::string_view script) {
  std::string bytes;
  for (const Key key : ParseKeys(script)) {
    bytes += KeyBytes(key);
  }
  return bytes;
}

PtyDriver::PtyDriver(std::vector<std::string> command, std::string program)
    : command_(std::move(command)), program_(std::move(program)) {}

PtyDriver::~PtyDriver() {
  // The kill must come before the joins: PassErrorsOn ends when the program's side of the pipe
  // closes. A reaped child is left alone, since its process number may belong to another by then.
  // The terminal is closed last because that thread writes to it.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  stop_ = true;
  if (collector_.joinable()) {
    collector_.join();
  }
  if (errorsPasser_.joinable()) {
    errorsPasser_.join();
  }
  if (terminal_ >= 0) {
    close(terminal_);
  }
}

void PtyDriver::Start(const ContractStart& start) {
  startSize_ = start.size;
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(master_);
  unlockpt(master_);
  const std::string name = ptsname(master_);
  // The driver keeps a near side open for itself, so the terminal outlives the program and its
  // last output and size can still be read.
  terminal_ = open(name.c_str(), O_RDWR | O_NOCTTY);
  // Set before the fork, so the program finds this size from its first look.
  SetSize(master_, start.size);
  int errors[2];
  int keys[2] = {-1, -1};
  if (pipe(errors) != 0 || (!start.pipedKeys.empty() && pipe(keys) != 0)) {
    throw std::runtime_error("no pipe for the program");
  }
  char outputName[] = "/tmp/quadrell-contract-XXXXXX";
  const int output = start.outputToFile ? mkstemp(outputName) : -1;
  std::vector<char*> argv;
  for (std::string& part : command_) {
    argv.push_back(part.data());
  }
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // A new session has no controlling terminal, and the terminal opened next without O_NOCTTY
    // becomes it. Hangups and size changes reach the program as signals through that tie.
    setsid();
    const int own = open(name.c_str(), O_RDWR);  // the controlling terminal
    dup2(keys[0] >= 0 ? keys[0] : own, STDIN_FILENO);
    dup2(output >= 0 ? output : own, STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    // Drops inherited copies. A copy of master_ would keep the terminal from hanging up in Close,
    // and a copy of keys[1] would keep the piped keyboard from ever ending.
    for (int fd = 3; fd < 1024; ++fd) {
      close(fd);
    }
    execvp(argv[0], argv.data());
    // The shell's status for a command that cannot be found; _exit skips the exit handlers copied
    // from the test process.
    _exit(127);
  }
  // With this copy closed, the read in PassErrorsOn can see the end once the program is gone.
  close(errors[1]);
  errorsRead_ = errors[0];
  if (output >= 0) {
    close(output);
    unlink(outputName);
  }
  if (keys[0] >= 0) {
    close(keys[0]);
    const std::string bytes = XtermBytes(start.pipedKeys);
    (void)!write(keys[1], bytes.data(), bytes.size());
    close(keys[1]);
  }
  collector_ = std::thread([this] { Collect(); });
  errorsPasser_ = std::thread([this] { PassErrorsOn(); });
  // Keys typed before the program has the terminal would be the terminal's
  // own to echo: wait for raw mode when the keyboard is the terminal.
  if (start.pipedKeys.empty()) {
    // Clearing ICANON is the sign of raw mode. Reap in the condition ends the wait early when the
    // program has already died.
    for (const auto giveUp = Clock::now() + kGiveUp; Clock::now() < giveUp && !Reap(false);) {
      termios modes{};
      tcgetattr(terminal_, &modes);
      if ((modes.c_lflag & ICANON) == 0) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

// Polls, so that it notices when it is to stop; it closes the far side
// itself when asked to, so that no other thread reads a closed descriptor.
void PtyDriver::Collect() {
  char buffer[4096];
  while (!stop_) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0) {
      continue;
    }
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) {
      break;  // every near side has closed
    }
    // One lock covers both, so the bytes and the screen model stay in step for readers.
    const std::lock_guard lock(mutex_);
    bytes_.append(buffer, static_cast<std::size_t>(count));
    model_.Feed(std::string_view(buffer, static_cast<std::size_t>(count)));
  }
  close(master_);
  master_ = -1;
}

void PtyDriver::PassErrorsOn() {
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(errorsRead_, buffer, sizeof buffer);
    if (count <= 0) {
      close(errorsRead_);
      return;
    }
    {
      // Released before the write below: that can block until Collect drains the terminal, and
      // Collect needs this mutex to do so.
      const std::lock_guard lock(mutex_);
      errors_.append(buffer, static_cast<std::size_t>(count));
    }
    (void)!write(terminal_, buffer, static_cast<std::size_t>(count));
  }
}

bool PtyDriver::Reap(bool wait) {
  // A child can be reaped once, so later calls answer from ended_.
  if (ended_) {
    return true;
  }
  int status = 0;
  if (waitpid(pid_, &status, wait ? 0 : WNOHANG) != pid_) {
    return false;
  }
  ended_ = true;
  // A program killed by SIGTERM gives 128 + 15 = 143, the same as one that exits with 143 itself.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

void PtyDriver::Type(std::string_view keys) {
  for (const Key key : ParseKeys(keys)) {
    // An arrow's three bytes go out in one write, so the pause falls between keys and not inside a
    // sequence.
    const std::string bytes = KeyBytes(key);
    (void)!write(master_, bytes.data(), bytes.size());
    // Typed apart, as a person types: each key is read on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

void PtyDriver::Paste(std::string_view keys) {
  const std::string bytes = XtermBytes(keys);
  (void)!write(master_, bytes.data(), bytes.size());
}

void PtyDriver::Resize(ConsoleSize size) {
  SetSize(master_, size);
}

void PtyDriver::Signal(int signal) {
  kill(pid_, signal);
}

// The far side goes: the terminal hangs up under the program.
void PtyDriver::Close() {
  // Collect closes the far side on its way out, so the hangup has happened when join returns.
  // stop_ also tells Finish not to settle again.
  stop_ = true;
  collector_.join();
}

void PtyDriver::Settle() {
  std::size_t seen = 0;
  {
    const std::lock_guard lock(mutex_);
    seen = bytes_.size();
  }
  for (auto quietSince = Clock::now(), giveUp = Clock::now() + kGiveUp; Clock::now() < giveUp;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::lock_guard lock(mutex_);
    // bytes_ only grows, so its size alone shows new output, and each change restarts the quiet
    // period. The sleep above runs without the lock, leaving Collect free to add more.
    if (bytes_.size() != seen) {
      seen = bytes_.size();
      quietSince = Clock::now();
    } else if (Clock::now() - quietSince >= kQuiet) {
      return;
    }
  }
}

bool PtyDriver::Running() {
  Settle();
  return !Reap(false);
}

ScreenMap PtyDriver::Screen() {
  // Does not settle by itself, so a row needs a Settle step before it looks at the screen.
  const std::lock_guard lock(mutex_);
  return MapOfCells(model_.cells);
}

ContractOutcome PtyDriver::Finish() {
  for (const auto giveUp = Clock::now() + kGiveUp; !Reap(false);) {
    if (Clock::now() >= giveUp) {
      return ContractOutcome{.status = -1,
                             .errors = "the program never ended",
                             .bells = {},
                             .errorLineColumn = {},
                             .sizeKept = {}};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Once this thread has ended, the error text is complete and written to the terminal; the settle
  // after it lets Collect bring that text into the model.
  if (errorsPasser_.joinable()) {
    errorsPasser_.join();
  }
  if (!stop_) {
    Settle();
  }
  const std::lock_guard lock(mutex_);
  ContractOutcome outcome{.status = status_,
                          .errors = errors_,
                          .bells = static_cast<int>(std::count(bytes_.begin(), bytes_.end(), '\a')),
                          .errorLineColumn = {},
                          .sizeKept = {}};
  // The first line of standard error as the terminal shows it.
  const std::string first = errors_.substr(0, errors_.find('\n'));
  for (int row = 1; !first.empty() && row <= kScreenRows; ++row) {
    const std::string glyphs = MapOfCells(model_.cells).GlyphRow(row);
    // The first error line must stand whole on one row; found at index 0, it begins at column 1.
    // If no row holds it, the column stays unset.
    if (const std::size_t at = glyphs.find(first); at != std::string::npos) {
      outcome.errorLineColumn = static_cast<int>(at) + 1;
      break;
    }
  }
  if (terminal_ >= 0) {
    winsize window{};
    ioctl(terminal_, TIOCGWINSZ, &window);
    outcome.sizeKept = window.ws_col == startSize_.columns && window.ws_row == startSize_.rows;
  }
  return outcome;
}

}  // namespace quadrell::testing
