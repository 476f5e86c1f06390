/*
 * Runs one program to its end and returns its output and exit status. The child writes both output
 * streams into one pipe, which is read until it closes before the child is waited for. The
 * argument and environment arrays only point into string vectors that RunProgram holds.
 */
#include "tests/support/tmux/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace quadrell::testing {
namespace {

// The test's own environment, without any tmux that the tests may be
// running inside.
std::vector<std::string> ToolEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable = *entry;
    // The equals sign keeps the match exact: TMUX_TMPDIR, for one, is still passed on.
    if (!variable.starts_with("TMUX=") && !variable.starts_with("TMUX_PANE=")) {
      variables.emplace_back(variable);
    }
  }
  return variables;
}

// The pointers borrow from `strings`, which must outlive them unchanged; posix_spawnp needs the
// closing null.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) {
    pointers.push_back(s.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ProgramOutcome RunProgram(std::vector<std::string> argv) {
  int output[2];
  if (pipe(output) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
  // The child runs these actions in order, so the write end is closed only after both copies of it
  // exist.
  posix_spawn_file_actions_addclose(&actions, output[1]);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> environment = ToolEnvironment();
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> env = Pointers(environment);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held its own write end, read would never report the end of the output.
  close(output[1]);
  ProgramOutcome outcome;
  if (failed == 0) {
    char buffer[4096];
    ssize_t count;
    while ((count = read(output[0], buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
      if (count > 0) {
        outcome.output.append(buffer, static_cast<std::size_t>(count));
      }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by signal 9 gives 128 + 9 = 137.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(output[0]);
  // The throw waits until both pipe ends are closed; no child was started, so there is none to
  // wait for.
  if (failed != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
  }
  return outcome;
}

}  // namespace quadrell::testing
