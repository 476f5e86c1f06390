// Every signal that would end the process, sent while the console holds a
// pseudo-terminal: the terminal is given back, then the process ends with
// 128 + the signal's number, or (a fault) by the signal itself, so that a
// core is dumped where the user enabled it. Each case runs in a child.
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <string>

#include <gtest/gtest.h>

#include "tests/posix/pseudo_terminal.h"

namespace quadrell {
namespace {

struct Ending {
  int signal;
  bool fault;  // ends by the signal itself rather than by exit(128 + n)
};

// The child takes the terminal over, then the signal arrives as from
// another process; it never returns from here.
[[noreturn]] void RunChild(const PseudoTerminal& pty, int signal) {
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  {
    TerminalConsole console(pty.terminal(), pty.terminal());
    console.Flush();
    kill(getpid(), signal);
  }
  _exit(99);  // the signal did not end the process
}

std::string Drain(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) {
      return bytes;
    }
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) {
      return bytes;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

TEST(SignalEndings, EveryEndingSignalGivesTheTerminalBackFirst) {
  const Ending endings[] = {
      {SIGTERM, false}, {SIGHUP, false},       {SIGQUIT, false}, {SIGUSR1, false}, {SIGUSR2, false},
      {SIGALRM, false}, {SIGVTALRM, false},    {SIGPROF, false}, {SIGXCPU, false}, {SIGXFSZ, false},
      {SIGPOLL, false}, {SIGRTMIN + 1, false}, {SIGSEGV, true},  {SIGBUS, true},   {SIGFPE, true},
      {SIGILL, true},   {SIGTRAP, true},       {SIGSYS, true},   {SIGABRT, true},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(std::string("signal ") + std::to_string(ending.signal));
    PseudoTerminal pty;
    const termios before = pty.Settings();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RunChild(pty, ending.signal);
    }
    const std::string sent = Drain(pty.master());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (ending.fault) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.signal) << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + ending.signal) << status;
    }
    EXPECT_TRUE(SameSettings(pty.Settings(), before));
    EXPECT_TRUE(sent.ends_with("\033[?12l\033[?25h\033(B\033[m\033[?7h"))
        << sent.substr(sent.size() > 40 ? sent.size() - 40 : 0);
  }
}

// An ending ignored when the program starts (nohup, a job of a shell
// without job control) does not end it, and is still ignored afterwards.
TEST(SignalEndings, AnEndingIgnoredAtTheStartStaysIgnored) {
  PseudoTerminal pty;
  const termios before = pty.Settings();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);
    {
      TerminalConsole console(pty.terminal(), pty.terminal());
      console.Flush();
      kill(getpid(), SIGHUP);
    }
    struct sigaction after {};
    sigaction(SIGHUP, nullptr, &after);
    _exit(after.sa_handler == SIG_IGN ? 0 : 1);
  }
  Drain(pty.master());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(SameSettings(pty.Settings(), before));
}

}  // namespace
}  // namespace quadrell
