#include "posix/terminal_modes.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "posix/fd_write.h"
#include "posix/signals_held.h"

namespace quadrell {

std::size_t TerminalModes::Add(Setting setting) {
  SignalsHeld held;
  settings_.push_back(std::move(setting));
  SizeGiveBackBuffer();
  return settings_.size() - 1;
}

void TerminalModes::SizeGiveBackBuffer() {
  std::size_t size = std::max(plainClear_.size(), kMaxFinalMove);
  for (const Setting& setting : settings_) {
    size += setting.undo.size();
  }
  giveBack_.resize(size);
}

void TerminalModes::SetTermios(int fd, const termios& wanted) {
  Setting setting;
  setting.isTermios = true;
  setting.fd = fd;
  setting.made = wanted;
  if (tcgetattr(fd, &setting.before) != 0) {
    return;  // not a terminal: nothing to change
  }
  // Recorded before it is made, so that no path can leave it made and unknown.
  // Made at once, not after a flush: keys typed before the start are kept.
  Add(setting);
  tcsetattr(fd, TCSANOW, &wanted);
}

void TerminalModes::Send(std::string_view make, std::string_view undo) {
  std::string bytes;
  SendWith(bytes, make, undo);
  WriteAll(outFd_, bytes);
}

void TerminalModes::SendWith(std::string& bytes, std::string_view make, std::string_view undo) {
  if (make.empty() && undo.empty()) {
    return;  // the entry has no words for it
  }
  Setting setting;
  setting.make = make;
  setting.undo = undo;
  Add(std::move(setting));
  bytes += make;
}

std::size_t TerminalModes::Record(std::string_view undo) {
  Setting setting;
  setting.undo = undo;
  return Add(std::move(setting));
}

void TerminalModes::ReplaceUndo(std::size_t handle, std::string_view undo) {
  std::string bytes(undo);
  SignalsHeld held;
  settings_.at(handle).undo.swap(bytes);
  SizeGiveBackBuffer();
}

void TerminalModes::SetFinalCursor(std::string_view move) {
  if (move.size() > kMaxFinalMove) {
    return;
  }
  const int unused = finalMove_.load(std::memory_order_relaxed) == 0 ? 1 : 0;
  move.copy(finalMoves_[unused].data(), move.size());
  finalMoveSizes_[unused] = move.size();
  finalMove_.store(unused, std::memory_order_release);
}

void TerminalModes::SetClearAtEnd(bool clear) {
  clearAtEnd_.store(clear, std::memory_order_relaxed);
}

// The cursor goes where the program left its own, then every setting is
// undone, newest first, with all the bytes in one write.
void TerminalModes::GiveBack() noexcept {
  char* const buffer = giveBack_.data();
  std::size_t size = 0;
  const auto append = [&](std::string_view bytes) {
    bytes.copy(buffer + size, bytes.size());
    size += bytes.size();
  };
  const std::size_t count = settings_.size();
  if (clearAtEnd_.load(std::memory_order_relaxed)) {
    append(plainClear_);
  } else if (const int move = finalMove_.load(std::memory_order_acquire); move >= 0) {
    append(std::string_view(finalMoves_[move].data(), finalMoveSizes_[move]));
  }
  for (std::size_t i = count; i-- > 0;) {
    append(settings_[i].undo);
  }
  WriteAll(outFd_, buffer, size);
  // TCSANOW: a handler must never wait for output that may never drain.
  for (std::size_t i = count; i-- > 0;) {
    if (settings_[i].isTermios) {
      tcsetattr(settings_[i].fd, TCSANOW, &settings_[i].before);
    }
  }
}

void TerminalModes::Finish() noexcept {
  SignalsHeld held;
  FinishFromSignal();
}

void TerminalModes::FinishFromSignal() noexcept {
  if (state_ == kActive || state_ == kStandingAside) {
    GiveBack();
  }
  state_ = kFinished;
}

void TerminalModes::Suspend() noexcept {
  if (state_ == kActive) {
    GiveBack();
    state_ = kSuspended;
  }
}

// A program continued in the background must not take the terminal from the
// shell that now owns it; it is set up again when it comes to the front. The
// terminal is the keyboard's when that is one, else the screen's.
bool TerminalModes::InForeground() const noexcept {
  int terminal = outFd_;
  for (const Setting& setting : settings_) {
    if (setting.isTermios) {
      terminal = setting.fd;
      break;
    }
  }
  const pid_t owner = tcgetpgrp(terminal);
  return owner < 0 || owner == getpgrp();
}

void TerminalModes::TryResume() noexcept {
  SignalsHeld held;
  Resume();
}

void TerminalModes::Resume() noexcept {
  if (!suspended() || !InForeground()) {
    return;
  }
  if (state_ == kStandingAside) {
    GiveBack();
  }
  MakeAgain();
  state_ = kActive;
}

bool TerminalModes::Continued() noexcept {
  if (state_ == kFinished) {
    return false;
  }
  if (!InForeground()) {
    // The shell owns the terminal now; what stands on it is its own.
    if (state_ == kActive) {
      state_ = kStandingAside;
    }
    return false;
  }
  if (state_ != kSuspended) {
    // Settings that push a state of the terminal's own (the keyboard
    // protocol) must not be pushed twice.
    GiveBack();
  }
  MakeAgain();
  state_ = kActive;
  return true;
}

void TerminalModes::MakeAgain() noexcept {
  for (const Setting& setting : settings_) {
    if (setting.isTermios) {
      tcsetattr(setting.fd, TCSANOW, &setting.made);
    } else {
      WriteAll(outFd_, setting.make);
    }
  }
}

}  // namespace quadrell
