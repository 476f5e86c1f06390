// The contract's driver for quadrell.exe under wine: the program runs on
// the console host (console_host_main.cpp) in tmux, whose terminal wine's
// console draws on. Keys are typed into tmux; a resize is the terminal's
// and, since wine's console never follows the terminal, the host's; the
// program's standard error goes to a file and onto the console; bells are
// counted from wine's console, which does not pass them on to the
// terminal but says "beep" on its fixme channel for each.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/contract/contract.h"
#include "tests/support/tmux/tmux_terminal.h"

namespace quadrell::testing {

class WineDriver : public ContractDriver {
 public:
  // quadrell.exe and the console host, as Linux paths.
  WineDriver(std::string program, std::string host);
  ~WineDriver() override;

  std::string program() const override { return "quadrell"; }
  std::string CannotPlay(const ContractRow& row) const override;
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
  std::filesystem::path File(const char* name) const { return directory_ / name; }

  std::string program_;
  std::string host_;
  std::filesystem::path directory_;
  std::unique_ptr<TmuxTerminal> terminal_;
};

}  // namespace quadrell::testing
