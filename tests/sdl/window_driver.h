// The contract's driver for the window: the program runs on a thread of its
// own, on the window device over SDL's offscreen driver, as RunInWindow
// runs it. Keys go in as the window system's events (a paste as one batch
// of them), a close as the close button's quit, and signals to the process
// itself, where the window's handlers meet them.
//
// The device is watched from outside: the frames it is given, its bells,
// and when it waits for a key. To tell that wait from the endings' pauses,
// the console is told that the window blinks by itself, so that its only
// timed waits are the pauses; the blink has tests of its own.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "console/frame.h"
#include "tests/support/contract/contract.h"

namespace quadrell::test {

class WindowDriver : public testing::ContractDriver {
 public:
  WindowDriver() = default;
  ~WindowDriver() override;
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  std::string program() const override { return "quadrell-window"; }
  std::string CannotPlay(const testing::ContractRow& row) const override;
  void Start(const testing::ContractStart& start) override;
  void Type(std::string_view keys) override;
  void Paste(std::string_view keys) override;
  void Resize(ConsoleSize size) override;
  void Signal(int signal) override;
  void Close() override;
  void Settle() override;
  bool Running() override;
  testing::ScreenMap Screen() override;
  testing::ContractOutcome Finish() override;

 private:
  class WatchedWindow;

  // Waits until every key pushed has reached the console, or the run is over.
  void WaitUntilTaken();

  std::mutex mutex_;
  std::condition_variable changed_;
  int keysPushed_ = 0;
  int keysTaken_ = 0;
  bool waitingForKey_ = false;
  Frame shown_;
  int rings_ = 0;
  bool ended_ = false;
  int status_ = -1;
  std::string errors_;
  std::thread run_;
};

// The window system's events for the keys of a key script.
std::vector<SDL_Event> EventsOf(std::string_view script);

}  // namespace quadrell::test
