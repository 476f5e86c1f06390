// The terminal settings the program changes while it runs, each with its way
// back. A setting is recorded at the moment it is made; giving them back
// undoes them in reverse order. The destructor gives everything back on
// every path out of the program, and the signal handlers do the same with
// Suspend and FinishFromSignal, which use only write and tcsetattr.
#pragma once

#include <termios.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <string_view>

#include "terminal/terminal_sequences.h"

namespace quadrell {

class TerminalModes {
 public:
  // Control sequences are written to `outFd`.
  explicit TerminalModes(int outFd) : outFd_(outFd) {}
  ~TerminalModes() { Finish(); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Puts the terminal `fd` into `wanted`, recording the settings it had.
  void SetTermios(int fd, const termios& wanted);
  // Writes `make` now; `undo` is written when the setting is given back.
  void Send(std::string_view make, std::string_view undo);
  // A setting that is made later by the frames themselves (colours, cursor
  // shape): only its way back is recorded. Returns a handle for ReplaceUndo.
  std::size_t Record(std::string_view undo);
  void ReplaceUndo(std::size_t handle, std::string_view undo);
  // Where the terminal's cursor is left when the settings are given back.
  void SetFinalCursor(int row, int column);
  // While set, giving the settings back first clears the screen and leaves
  // the cursor at its top (what stands there is not for the shell to keep).
  void SetClearAtEnd(bool clear);

  // Gives every setting back for good. Safe to call more than once.
  void Finish() noexcept;
  bool suspended() const { return state_ == kSuspended; }
  // Resume for the program itself, outside the signal handlers.
  void TryResume() noexcept;

  // For signal handlers, with the program's signals blocked.
  // Gives every setting back for good; the process is about to end.
  void FinishFromSignal() noexcept;
  // Gives every setting back until Resume (the program is being stopped).
  void Suspend() noexcept;
  // Makes every setting again after Suspend, if the program is in the
  // terminal's foreground; otherwise it stays suspended for the next try.
  void Resume() noexcept;

 private:
  static constexpr std::size_t kMaxSettings = 12;
  static constexpr std::size_t kMaxBytes = 24;

  struct Bytes {
    std::array<char, kMaxBytes> data{};
    std::size_t size = 0;
    void Set(std::string_view bytes);
    std::string_view View() const { return {data.data(), size}; }
  };
  struct Setting {
    bool isTermios = false;
    int fd = -1;
    termios before{};
    termios made{};
    Bytes make;
    Bytes undo;
  };
  enum State : int { kActive, kSuspended, kFinished };

  std::size_t Add(const Setting& setting);
  void GiveBack() noexcept;
  bool InForeground() const noexcept;

  int outFd_;
  std::array<Setting, kMaxSettings> settings_{};
  std::size_t count_ = 0;
  // Row and column packed as row * 256 + column, 0 for none: set on every
  // key, so it is one atomic store rather than a section with signals held.
  std::atomic<int> finalCursor_{0};
  static_assert(std::atomic<int>::is_always_lock_free, "read by the signal handler");
  std::atomic<bool> clearAtEnd_{false};
  volatile std::sig_atomic_t state_ = kActive;
};

}  // namespace quadrell
