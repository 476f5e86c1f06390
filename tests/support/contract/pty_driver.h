// The contract's driver for a real program on a pseudo-terminal of its
// own: the program is started as a user's shell would start it (a session
// whose controlling terminal is the pseudo-terminal), keys are written to
// the terminal's far side, its bytes are read back into a model of the
// terminal, bells are counted from them, signals go to the program's
// process, and closing the far side is a hang-up. Standard error goes
// through a pipe that the driver passes on to the terminal, so that the
// lines are both read and seen where they stand.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/contract/contract.h"
#include "tests/support/models/vt_model.h"

namespace quadrell::testing {

class PtyDriver : public ContractDriver {
 public:
  // `command` is the program and its arguments; `program` the name its
  // lines begin with.
  PtyDriver(std::vector<std::string> command, std::string program);
  ~PtyDriver() override;

  std::string program() const override { return program_; }
  std::string CannotPlay(const ContractRow&) const override { return ""; }
  void Start(const ContractStart& start) override;
  void Type(std::string_view keys) override;
  void Paste(std::string_view keys) override;
  void Resize(ConsoleSize size) override;
  void Signal(int signal) override;
  void Close() override;
  void Settle() override;
  bool Running() override;
  ScreenMap Screen() override;
  ContractOutcome Finish() override;

 private:
  void Collect();
  void PassErrorsOn();
  bool Reap(bool wait);

  std::vector<std::string> command_;
  std::string program_;
  int master_ = -1;
  int terminal_ = -1;  // the near side, kept open to pass the errors on
  int errorsRead_ = -1;
  pid_t pid_ = -1;
  std::atomic<bool> stop_{false};
  bool ended_ = false;
  int status_ = -1;
  ConsoleSize startSize_{};
  std::mutex mutex_;
  VtModel model_;
  std::string bytes_;
  std::string errors_;
  std::thread collector_;
  std::thread errorsPasser_;
};

// The bytes an xterm sends for the keys of a key script.
std::string XtermBytes(std::string_view script);

}  // namespace quadrell::testing
