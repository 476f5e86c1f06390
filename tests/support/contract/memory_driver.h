// The contract's driver for the memory device: the program runs on a
// thread of its own, on the one console over a device that hands it the
// driver's keys, resizes and stops as they come, so the table plays there
// exactly as on a real device, in milliseconds.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "console/console.h"
#include "console/device.h"
#include "tests/support/contract/contract.h"

namespace quadrell::testing {

class MemoryDriver : public ContractDriver {
 public:
  using Procedure = std::function<int(Console&)>;
  explicit MemoryDriver(Procedure procedure) : procedure_(std::move(procedure)) {}
  ~MemoryDriver() override;

  std::string program() const override { return "quadrell"; }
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
  class ScriptDevice;
  void Give(Input input);

  Procedure procedure_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Input> inputs_;
  DeviceTraits traits_;
  ConsoleSize size_{kScreenColumns, kScreenRows};
  Frame shown_;
  int rings_ = 0;
  bool waiting_ = false;
  bool ended_ = false;
  int status_ = -1;
  std::string errors_;
  std::thread run_;
};

}  // namespace quadrell::testing
