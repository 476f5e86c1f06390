// The program under a shell with job control, played here: a session of
// its own on a pseudo-terminal, the program as a job in its own process
// group, stopped with SIGSTOP (which it cannot see coming, as from a
// debugger or `kill -STOP`), then continued in the foreground (fg) or in
// the background (bg) while the shell has the terminal with its own modes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/posix/pseudo_terminal.h"

namespace quadrell {
namespace {

using namespace std::chrono_literals;

// What the shell is told to do, one byte each; it answers each with one byte
// when done.
constexpr char kStop = 's';        // SIGSTOP, then the terminal is the shell's again
constexpr char kForeground = 'f';  // fg
constexpr char kBackground = 'b';  // bg, then the shell writes its prompt
constexpr char kAwaitStop = 'w';   // until the job stops by itself
constexpr char kEnd = 'e';         // SIGTERM to the job, then the shell ends
constexpr std::string_view kPrompt = "shell$ ";

// The shell, in the child: only system calls after the fork. The job starts
// in the foreground, or in the background (as with `quadrell &`).
[[noreturn]] void Shell(const char* terminalName, bool foreground, int commands, int answers) {
  setsid();
  const int terminal = open(terminalName, O_RDWR);  // becomes the controlling terminal
  signal(SIGTTOU, SIG_IGN);                         // as shells do
  termios cooked{};
  tcgetattr(terminal, &cooked);
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    if (foreground) {
      tcsetpgrp(terminal, getpgrp());
    }
    signal(SIGTTOU, SIG_DFL);
    dup2(terminal, 0);
    dup2(terminal, 1);
    dup2(terminal, 2);
    char term[] = "TERM=xterm-256color";
    char lang[] = "LANG=C.UTF-8";
    char* environment[] = {term, lang, nullptr};
    char program[] = QUADRELL_PROGRAM;
    char* arguments[] = {program, nullptr};
    execve(program, arguments, environment);
    _exit(127);
  }
  setpgid(job, job);
  char command;
  while (read(commands, &command, 1) == 1) {
    int status = 0;
    switch (command) {
      case kStop:
        kill(-job, SIGSTOP);
        waitpid(job, &status, WUNTRACED);
        tcsetpgrp(terminal, getpgrp());
        tcsetattr(terminal, TCSADRAIN, &cooked);
        break;
      case kForeground:
        tcsetpgrp(terminal, job);
        kill(-job, SIGCONT);
        break;
      case kBackground: {
        kill(-job, SIGCONT);
        [[maybe_unused]] const ssize_t written = write(terminal, kPrompt.data(), kPrompt.size());
        break;
      }
      case kAwaitStop: {
        // A job that never stops is answered for after a while.
        pid_t changed = 0;
        for (int tries = 0; tries < 500 && changed == 0; ++tries) {
          changed = waitpid(job, &status, WUNTRACED | WNOHANG);
          usleep(10000);
        }
        command = changed == job && WIFSTOPPED(status) ? command : '!';
        break;
      }
      case kEnd: {
        kill(-job, SIGTERM);
        kill(-job, SIGCONT);
        waitpid(job, &status, 0);
        [[maybe_unused]] const ssize_t told = write(answers, &command, 1);
        _exit(0);
      }
      default:
        break;
    }
    [[maybe_unused]] const ssize_t told = write(answers, &command, 1);
  }
  _exit(1);
}

class JobControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(commands_), 0);
    ASSERT_EQ(pipe(answers_), 0);
    const std::string name = ptsname(pty_.master());
    shell_ = fork();
    if (shell_ == 0) {
      Shell(name.c_str(), StartsInTheForeground(), commands_[0], answers_[1]);
    }
    close(commands_[0]);
    close(answers_[1]);
  }
  void TearDown() override {
    Tell(kEnd);
    waitpid(shell_, nullptr, 0);
    close(commands_[1]);
    close(answers_[0]);
  }
  // Tells the shell, and waits for its answer.
  char Tell(char command) {
    EXPECT_EQ(write(commands_[1], &command, 1), 1);
    pollfd ready{answers_[0], POLLIN, 0};
    char answer = 0;
    if (poll(&ready, 1, 10000) == 1) {
      EXPECT_EQ(read(answers_[0], &answer, 1), 1);
    }
    return answer;
  }
  // What the terminal has shown once `text` is there and it is quiet.
  std::string AwaitText(std::string_view text) {
    for (int tries = 0; tries < 200; ++tries) {
      const std::string shown = output_.Quiet();
      if (shown.find(text) != std::string::npos) {
        return shown;
      }
    }
    return output_.Quiet();
  }
  virtual bool StartsInTheForeground() const { return true; }
  bool Raw() const {
    const termios settings = pty_.Settings();
    return (settings.c_lflag & (ICANON | ECHO)) == 0;
  }

  PseudoTerminal pty_;
  Collector output_{pty_.master()};
  int commands_[2] = {-1, -1};
  int answers_[2] = {-1, -1};
  pid_t shell_ = -1;
};

TEST_F(JobControl, AfterSigstopAndFgTheModesAreBackAndTheScreenIsPaintedAgain) {
  const std::size_t drawn = AwaitText("QUADRELL").size();
  ASSERT_TRUE(Raw());
  EXPECT_EQ(Tell(kStop), kStop);
  EXPECT_FALSE(Raw()) << "the shell's modes while the job is stopped";
  EXPECT_EQ(Tell(kForeground), kForeground);
  const std::string after = AwaitText("QUADRELL").substr(drawn);
  EXPECT_TRUE(Raw());
  EXPECT_NE(after.find("QUADRELL"), std::string::npos) << "the whole screen again";
}

TEST_F(JobControl, StoppedAndSentBgItWritesNothingUntilItIsInTheForegroundAgain) {
  const std::size_t drawn = AwaitText("QUADRELL").size();
  EXPECT_EQ(Tell(kStop), kStop);
  EXPECT_EQ(Tell(kBackground), kBackground);
  // Wanting a key in the background stops the job, as for any program.
  EXPECT_EQ(Tell(kAwaitStop), kAwaitStop);
  EXPECT_EQ(output_.Quiet().substr(drawn), kPrompt) << "only the shell's prompt";
  EXPECT_FALSE(Raw()) << "the shell's modes are left alone";
  const std::size_t prompted = output_.Quiet().size();
  EXPECT_EQ(Tell(kForeground), kForeground);
  const std::string after = AwaitText("QUADRELL").substr(prompted);
  EXPECT_TRUE(Raw());
  EXPECT_NE(after.find("QUADRELL"), std::string::npos) << "the whole screen again";
}

class StartedInTheBackground : public JobControl {
 protected:
  bool StartsInTheForeground() const override { return false; }
};

TEST_F(StartedInTheBackground, ItStopsBeforeTouchingTheTerminalUntilItIsInTheForeground) {
  EXPECT_EQ(Tell(kAwaitStop), kAwaitStop);
  EXPECT_FALSE(Raw()) << "the shell's modes are left alone";
  EXPECT_EQ(output_.Quiet(), "");
  EXPECT_EQ(Tell(kForeground), kForeground);
  EXPECT_NE(AwaitText("QUADRELL").find("QUADRELL"), std::string::npos);
  EXPECT_TRUE(Raw());
}

}  // namespace
}  // namespace quadrell
