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
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quadrell {

class TerminalModes {
 public:
  // Control sequences are written to `outFd`; `plainClear` is what clears
  // the screen in plain colours, in the terminal's words.
  explicit TerminalModes(int outFd, std::string plainClear = {})
      : outFd_(outFd), plainClear_(std::move(plainClear)) {}
  ~TerminalModes() { Finish(); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Puts the terminal `fd` into `wanted`, recording the settings it had.
  void SetTermios(int fd, const termios& wanted);
  // Writes `make` now; `undo` is written when the setting is given back.
  void Send(std::string_view make, std::string_view undo);
  // The same, with `make` appended to `bytes` for the caller's next write:
  // settings made at the start go out with the first frame, in one write.
  void SendWith(std::string& bytes, std::string_view make, std::string_view undo);
  // A setting that is made later by the frames themselves (colours, cursor
  // shape): only its way back is recorded. Returns a handle for ReplaceUndo.
  std::size_t Record(std::string_view undo);
  void ReplaceUndo(std::size_t handle, std::string_view undo);
  // What puts the terminal's cursor where it is left when the settings are
  // given back (a move in the terminal's words; a longer one than
  // kMaxFinalMove is not taken).
  static constexpr std::size_t kMaxFinalMove = 64;
  void SetFinalCursor(std::string_view move);
  // While set, giving the settings back first clears the screen and leaves
  // the cursor at its top (what stands there is not for the shell to keep).
  void SetClearAtEnd(bool clear);

  // Gives every setting back for good. Safe to call more than once.
  void Finish() noexcept;
  bool suspended() const { return state_ == kSuspended || state_ == kStandingAside; }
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
  // The process was continued after a stop it may not have seen coming
  // (SIGSTOP): in the foreground every setting is made again, since the
  // shell may have put its own back meanwhile; in the background nothing is
  // written and the settings wait, suspended, for the foreground. True when
  // the settings are in force afterwards.
  bool Continued() noexcept;

 private:
  // Any length: the strings are the entry's own. They are stored when a
  // setting is made, so the handlers only read them.
  struct Setting {
    bool isTermios = false;
    int fd = -1;
    termios before{};
    termios made{};
    std::string make;
    std::string undo;
  };
  // kStandingAside: continued in the background, the settings still made
  // on the terminal but nothing written until the foreground.
  enum State : int { kActive, kSuspended, kStandingAside, kFinished };

  std::size_t Add(Setting setting);
  // Makes the give-back buffer large enough for every way back; with the
  // program's signals held.
  void SizeGiveBackBuffer();
  void GiveBack() noexcept;
  void MakeAgain() noexcept;
  bool InForeground() const noexcept;

  int outFd_;
  std::vector<Setting> settings_;
  // Where GiveBack puts its bytes together: sized beforehand, since a
  // handler must not allocate.
  std::vector<char> giveBack_;
  std::string plainClear_;
  // The final move, made outside the handlers: set on every key, so it is
  // written into the buffer not in use and then one atomic store says which
  // is, rather than a section with signals held. -1: none.
  std::array<std::array<char, kMaxFinalMove>, 2> finalMoves_{};
  std::array<std::size_t, 2> finalMoveSizes_{};
  std::atomic<int> finalMove_{-1};
  static_assert(std::atomic<int>::is_always_lock_free, "read by the signal handler");
  std::atomic<bool> clearAtEnd_{false};
  volatile std::sig_atomic_t state_ = kActive;
};

}  // namespace quadrell
